#pragma once
// LandXML files through Qt's XML streams. The header is free of Qt: the command-line
// program and the window use these functions or install them as the logic's codec.

#include <string>
#include <string_view>

#include "exchange/LandXml.hpp"

namespace kelvane::xml {

/// Reads the alignments of a LandXML file. Elements are matched by local name in the root
/// element's namespace (the LandXML 1.2 namespace, a national profile's own, or none);
/// elements of other namespaces and unknown elements are skipped, in any order. Points given
/// by pntRef are taken from the file's <CgPoints>. False with a GBK message in `error`.
bool ReadLandXml(std::string_view bytes, LandXmlDocument& document, std::string& error);

/// A LandXML 1.2 file of the document: UTF-8, CR LF line ends.
std::string WriteLandXml(const LandXmlDocument& document);

/// The two functions above as a codec.
const LandXmlCodec& QtLandXmlCodec();

}  // namespace kelvane::xml
