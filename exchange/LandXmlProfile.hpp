#pragma once
// LandXML profiles (<Profile><ProfAlign>) as plain data, and their 变坡点 to and from the
// program's PVIs. The XML layer copies texts only; numbers are read here.

#include <string>
#include <string_view>
#include <vector>

#include "road/Profile.hpp"

namespace kelvane {

struct LandXmlDocument;
struct LandXmlAlignment;

/// One child of <ProfAlign>, its texts as the file has them (ASCII).
struct LandXmlPviElement {
  enum Kind { Pvi, ParaCurve, UnsymParaCurve, CircCurve } kind = Pvi;
  std::string point;      ///< "station elevation"
  std::string length;     ///< ParaCurve and CircCurve
  std::string lengthIn;   ///< UnsymParaCurve
  std::string lengthOut;  ///< UnsymParaCurve
  std::string radius;     ///< CircCurve
};

struct LandXmlProfAlign {
  std::string name;                         ///< GBK
  std::vector<LandXmlPviElement> elements;  ///< in file order
};

/// The PVIs of one profile of an alignment.
struct LandXmlProfileImport {
  std::vector<Pvi> pvis;              ///< empty when refused or when there is no profile
  std::vector<std::string> warnings;  ///< GBK
  std::string error;                  ///< GBK; not empty when the profile is refused
  std::string name;                   ///< the ProfAlign's name (GBK)
};

/// The profile named `name` (the first when `name` is empty) of `alignment`, in metres: a
/// <PVI> is a plain grade break, a <ParaCurve> a parabola of horizontal length `length`
/// (R = L / |ω|), an <UnsymParaCurve> its two lengths, a <CircCurve> a circle of `radius`
/// whose `length` is only checked (as the arc or as the horizontal length). Nothing (no error)
/// when the alignment has no profile; refused when `name` is not found, for a point or number
/// that does not read, or for PVIs the profile check refuses.
LandXmlProfileImport ImportLandXmlProfile(const LandXmlDocument& document,
                                          const LandXmlAlignment& alignment,
                                          std::string_view name = {});

/// The PVIs of a checked profile as one <ProfAlign> named `name`, in metres; a circle's
/// length is its arc.
LandXmlProfAlign ExportLandXmlProfile(const Profile& profile, std::string_view name);

}  // namespace kelvane
