// The LandXML reader on any bytes, and every profile it finds through the profile import: an
// import either refuses with a message or gives PVIs the profile check accepts, and their
// export, written and read again, imports to as many PVIs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlProfile.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LandXmlDocument document;
  std::string error;
  if (!xml::ReadLandXml(bytes, document, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const LandXmlAlignment& alignment : document.alignments) {
    for (const LandXmlProfAlign& prof : alignment.profiles) {
      const LandXmlProfileImport imported = ImportLandXmlProfile(document, alignment, prof.name);
      if (!imported.error.empty()) {
        FUZZ_CHECK(imported.pvis.empty());
        continue;
      }
      Profile profile;
      FUZZ_CHECK(profile.assign(imported.pvis).message.empty());
      LandXmlAlignment out;
      out.name = "fuzz";
      out.profiles.push_back(ExportLandXmlProfile(profile, "P"));
      LandXmlDocument again;
      std::string againError;
      FUZZ_CHECK(
          xml::ReadLandXml(xml::WriteLandXml(LandXmlDocumentFor(out, 0)), again, againError));
      FUZZ_CHECK(again.alignments.size() == 1 && again.alignments[0].profiles.size() == 1);
      FUZZ_CHECK(again.alignments[0].profiles[0].elements.size() == imported.pvis.size());
    }
  }
  return 0;
}
