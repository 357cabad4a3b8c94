/*
 * Keeps the one codec pointer of the program, without owning or locking it, and words the refusal
 * of an oversized export.
 */
#include "exchange/LandXml.hpp"

#include "text/NumberText.hpp"

namespace kelvane {
namespace {

const LandXmlCodec* installed = nullptr;

}  // namespace

void SetLandXmlCodec(const LandXmlCodec* codec) {
  installed = codec;
}

const LandXmlCodec* GetLandXmlCodec() {
  return installed;
}

std::string LandXmlExportSizeError(std::size_t bytes) {
  if (bytes <= MAX_LANDXML_BYTES) return {};
  // Rounds up, so one byte over 64 MiB is reported as 65, not 64.
  const long long mebibytes = static_cast<long long>((bytes + (1u << 20) - 1) >> 20);
  return "导出的LandXML文件有" + FormatInt(mebibytes) + " MiB，超过导入的上限" +
         FormatInt(static_cast<long long>(MAX_LANDXML_BYTES >> 20)) + " MiB，无法导出!";
}

}  // namespace kelvane
