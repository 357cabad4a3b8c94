#include "exchange/LandXml.hpp"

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

}  // namespace kelvane
