/*
 * Reads a LandXML file into a LandXmlDocument of GBK strings and writes such a document back as
 * XML, using Qt's stream reader and writer. ReadLandXml makes one pass, keeping a stack of open
 * element names, and decides what an element means from its name and its parents. Child data goes
 * into the last alignment, profile or element added, so document order carries the structure.
 * Points given by reference are queued and filled in after the pass, when the named points are
 * known. Lengths, stations and coordinates stay text throughout; nothing here turns them into
 * numbers.
 */
#include "exchange/xml/LandXmlXml.hpp"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <vector>

#include "exchange/LandXmlNames.hpp"
#include "text/Utf8.hpp"

namespace kelvane::xml {
namespace {

// Used for writing only. The reader takes the namespace of the root element, whatever it is.
constexpr const char* LANDXML_NAMESPACE = "http://www.landxml.org/schema/LandXML-1.2";
constexpr std::size_t MAX_ALIGNMENTS = 100000;  ///< per file
// The message of FailTooDeep spells this number out, so the two have to change together.
constexpr std::size_t MAX_DEPTH = 256;          ///< elements open at once
constexpr std::size_t MAX_CG_POINTS = 1000000;  ///< named points per file
// Names past this limit are dropped silently, while too many alignments, points or superelevations
// refuse the file.
constexpr std::size_t MAX_SKIPPED_NAMES = 100;  ///< distinct skipped element names kept
constexpr std::size_t MAX_SUPERELEVATIONS = 1000000;  ///< per file
constexpr std::size_t MAX_STA_EQUATIONS = 1000000;  ///< station equations kept per alignment

/// UTF-8 literal of this file (compiled without the GBK character set) to GBK.
std::string Gbk(const char* utf8) {
  return Utf8ToGbk(utf8);
}

std::string Text(QStringView text) {
  return Utf8ToGbk(text.toString().toStdString());
}

std::string Attribute(const QXmlStreamReader& xml, const char* name) {
  // A missing attribute and an empty one both come back as an empty string. The value belongs to
  // the reader's current element, so it has to be fetched before the reader moves on.
  return Text(xml.attributes().value(QLatin1String(name)));
}

/// A point of an element still to be taken from <CgPoints>.
struct PendingPoint {
  // Positions, not pointers: both vectors keep growing during the pass, and a reallocation would
  // leave pointers dangling.
  std::size_t alignment;
  std::size_t element;
  // Selects which of the element's points the reference fills, as PointField returned it.
  std::string LandXmlElement::*field;
  std::string name;
};

// A null result means the name is no point of an element, which the caller tests together with the
// parents.
std::string LandXmlElement::*PointField(QStringView name) {
  if (name == u"Start") return &LandXmlElement::start;
  if (name == u"End") return &LandXmlElement::end;
  if (name == u"Center") return &LandXmlElement::center;
  if (name == u"PI") return &LandXmlElement::pi;
  return nullptr;
}

/// The kind of a <ProfAlign> child read as a PVI; false for other names.
bool PviKind(QStringView name, LandXmlPviElement::Kind& kind) {
  // kind is left unset for other names, so it may be read only after a true result.
  if (name == u"PVI") kind = LandXmlPviElement::Pvi;
  else if (name == u"ParaCurve") kind = LandXmlPviElement::ParaCurve;
  else if (name == u"UnsymParaCurve") kind = LandXmlPviElement::UnsymParaCurve;
  else if (name == u"CircCurve") kind = LandXmlPviElement::CircCurve;
  else return false;
  return true;
}

/// A <Superelevation> of the alignment: its child, or a child of its <CrossSects>.
template <typename Parent>
bool SuperelevationParent(const Parent& parent) {
  return (parent(0) == u"Alignment" && parent(1) == u"Alignments") ||
         (parent(0) == u"CrossSects" && parent(1) == u"Alignment" && parent(2) == u"Alignments");
}

// Maps a child name to the string that takes its text; null for other names.
std::string LandXmlSuperelevation::*SuperelevationField(QStringView name) {
  if (name == u"BeginRunoutSta") return &LandXmlSuperelevation::beginRunout;
  if (name == u"BeginRunoffSta") return &LandXmlSuperelevation::beginRunoff;
  if (name == u"FullSuperSta") return &LandXmlSuperelevation::fullSuper;
  if (name == u"FullSuperelev") return &LandXmlSuperelevation::fullSuperelev;
  if (name == u"RunoffSta") return &LandXmlSuperelevation::runoff;
  if (name == u"StartofRunoutSta") return &LandXmlSuperelevation::startOfRunout;
  if (name == u"EndofRunoutSta") return &LandXmlSuperelevation::endOfRunout;
  return nullptr;
}

// Returns false so that callers can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

/// False with the message of a reader that met broken XML.
bool FailBroken(const QXmlStreamReader& xml, std::string& error) {
  return Fail(error, Gbk("LandXML文件无法读取(第") + std::to_string(xml.lineNumber()) +
                         Gbk("行): ") + Text(xml.errorString()));
}

bool FailTooDeep(std::string& error) {
  return Fail(error, Gbk("LandXML文件的元素嵌套超过256层!"));
}

/// The text of the element just started, its own and not its children's, read to its end
/// element, with `depth` elements open around it. False, with `error` and `text` left alone,
/// for broken XML and for a child that would open more than MAX_DEPTH elements at once (the
/// reader's memory grows with the depth).
bool ReadOwnText(QXmlStreamReader& xml, std::size_t depth, std::string& text,
                 std::string& error) {
  QString own;
  // Tells text of the element itself from text of its children, and its own end tag from theirs.
  // "<Start>1 <a>2</a>3</Start>" yields "1 3".
  std::size_t children = 0;  // open inside the element
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::Characters:
        // Appended rather than assigned, because the reader may deliver the text of one element in
        // several pieces.
        if (children == 0) own += xml.text();
        break;
      case QXmlStreamReader::StartElement:
        // depth does not count the element being read, hence the 1. With 255 open around it, it is
        // the 256th itself, and a first child would be one too many.
        if (depth + 1 + children >= MAX_DEPTH) return FailTooDeep(error);
        ++children;
        break;
      case QXmlStreamReader::EndElement:
        if (children == 0) {
          text = Text(own);
          return true;
        }
        --children;
        break;
      default: break;
    }
  }
  // atEnd() also becomes true on an error, so broken or truncated XML leaves the loop and arrives
  // here.
  return FailBroken(xml, error);
}

/// A <PI> of <AlignPIs> still to be taken from <CgPoints>.
struct PendingPi {
  std::size_t alignment;
  std::size_t pi;
  std::string name;
};

/// An element within <AlignPIs> (`parent(k)` names the k-th open element above it, `depth`
/// are open): an <AlignPI>, its <PI> (read to its end), the <Curve> of <Curve1> or the
/// <Spiral> of <InSpiral>/<OutSpiral>.
template <typename Parent>
bool ReadAlignPi(QXmlStreamReader& xml, const QString& name, const Parent& parent,
                 std::size_t depth, LandXmlDocument& document, std::vector<PendingPi>& pending,
                 std::size_t& elementCount, std::string& error) {
  // The name tests do not ask for <Alignments> further up, so an alignment may not have been
  // stored yet; back() needs one.
  if (document.alignments.empty()) return true;
  LandXmlAlignment& alignment = document.alignments.back();
  if (name == u"AlignPI" && parent(0) == u"AlignPIs" && parent(1) == u"Alignment") {
    // The count is shared with the <CoordGeom> and <ProfAlign> elements, so the limit holds for
    // the file as a whole.
    if (++elementCount > MAX_LANDXML_ELEMENTS) return Fail(error, Gbk("LandXML文件中的几何元素过多!"));
    alignment.pis.emplace_back();
    return true;
  }
  // What follows describes the latest <AlignPI>; without one there is nothing to attach it to.
  if (alignment.pis.empty()) return true;
  LandXmlPi& pi = alignment.pis.back();
  if (name == u"PI" && parent(0) == u"AlignPI") {
    // Fetched now, because ReadOwnText moves the reader past the element and its attributes with
    // it.
    const std::string ref = Attribute(xml, "pntRef");
    if (!ReadOwnText(xml, depth, pi.point, error)) return false;
    // Coordinates written in the element win over a reference; only a blank text falls back to
    // pntRef.
    if (pi.point.find_first_not_of(" \t\r\n") == std::string::npos && !ref.empty())
      pending.push_back({document.alignments.size() - 1, alignment.pis.size() - 1, ref});
  } else if ((name == u"Curve2" || name == u"Curve3") && parent(0) == u"AlignPI") {
    // Only the fact that a further curve exists is kept, not its data.
    pi.compound = true;
  } else if (name == u"Curve" && parent(0) == u"Curve1" && parent(1) == u"AlignPI") {
    pi.radius = Attribute(xml, "radius");
  } else if (name == u"Spiral" && parent(1) == u"AlignPI" &&
             (parent(0) == u"InSpiral" || parent(0) == u"OutSpiral")) {
    (parent(0) == u"InSpiral" ? pi.inSpiral : pi.outSpiral) = Attribute(xml, "length");
  }
  return true;
}

}  // namespace

bool ReadLandXml(std::string_view bytes, LandXmlDocument& document, std::string& error) {
  // Cleared first and then filled during the pass, so after a false result the document may hold
  // part of the file.
  document = LandXmlDocument();
  if (bytes.size() > MAX_LANDXML_BYTES) return Fail(error, Gbk("LandXML文件过大!"));
  // fromRawData does not copy: the reader works on the caller's bytes, which stay valid for the
  // whole call.
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));

  QString ns;
  bool rooted = false;
  // Local names of the open elements; empty for an element of another namespace.
  std::vector<QString> open;
  // Coordinates text by point name. Collected during the pass and looked up after it, since
  // <CgPoints> may stand behind the alignments that refer to it.
  std::map<std::string, std::string> cgPoints;
  std::vector<PendingPoint> pending;
  std::vector<PendingPi> pendingPis;
  // Counts <AlignPI>, <ProfAlign> and <CoordGeom> elements together over all alignments.
  std::size_t elementCount = 0;
  std::size_t superelevationCount = 0;
  // parent(0) is the innermost open element. With LandXML, Alignments, Alignment, CoordGeom and
  // Curve open, a <Start> sees "Curve" as parent(0) and "Alignments" as parent(3). Above the root
  // the view is empty and matches no name, so the tests need no depth check.
  const auto parent = [&open](std::size_t up) -> QStringView {
    return open.size() > up ? QStringView(open[open.size() - 1 - up]) : QStringView();
  };

  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      // Matches the push at the bottom of the loop. Elements that ReadOwnText consumed were not
      // pushed, and their end tags do not get here.
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    // Deeper than any real file: the reader's memory grows with the depth.
    if (open.size() >= MAX_DEPTH) return FailTooDeep(error);
    if (!rooted) {
      if (xml.name() != u"LandXML") return Fail(error, Gbk("不是LandXML文件(根元素不是LandXML)!"));
      // Comparing with the root's own namespace, not a fixed one, lets files of other LandXML
      // versions be read.
      ns = xml.namespaceUri().toString();
      rooted = true;
      open.push_back(QStringLiteral("LandXML"));
      continue;
    }
    const bool ours = xml.namespaceUri() == ns;
    // An element of another namespace gets an empty name. It matches no branch but is still
    // pushed, so the stack stays balanced and its children do not appear to sit directly under a
    // known parent.
    const QString name = ours ? xml.name().toString() : QString();
    if (ours) {
      if ((name == u"Metric" || name == u"Imperial") && parent(0) == u"Units") {
        document.unitSystem = Text(name);
        document.linearUnit = Attribute(xml, "linearUnit");
      } else if (name == u"Alignment" && parent(0) == u"Alignments") {
        if (document.alignments.size() >= MAX_ALIGNMENTS)
          return Fail(error, Gbk("LandXML文件中的线路过多!"));
        LandXmlAlignment alignment;
        // The UTF-8 name is kept beside the GBK one because WriteLandXml prefers it, which
        // preserves characters GBK lacks.
        alignment.nameUtf8 = xml.attributes().value(QLatin1String("name")).toString().toStdString();
        alignment.name = Utf8ToGbkMarked(alignment.nameUtf8);
        alignment.staStart = Attribute(xml, "staStart");
        alignment.length = Attribute(xml, "length");
        // Stored at the start tag, not the end tag, so that the children that follow find their
        // alignment at back().
        document.alignments.push_back(std::move(alignment));
      } else if (name == u"ProfAlign" && parent(0) == u"Profile" && parent(1) == u"Alignment" &&
                 parent(2) == u"Alignments" && !document.alignments.empty()) {
        LandXmlProfAlign profile;
        profile.name = Attribute(xml, "name");
        document.alignments.back().profiles.push_back(std::move(profile));
      } else if (LandXmlPviElement::Kind kind; parent(0) == u"ProfAlign" &&
                 parent(1) == u"Profile" && parent(2) == u"Alignment" &&
                 !document.alignments.empty() && !document.alignments.back().profiles.empty() &&
                 PviKind(name, kind)) {
        // Checked before the element is built, so the stored count cannot pass the limit.
        if (++elementCount > MAX_LANDXML_ELEMENTS) return Fail(error, Gbk("LandXML文件中的几何元素过多!"));
        LandXmlPviElement e;
        e.kind = kind;
        // The attributes have to be taken before ReadOwnText, which moves the reader to the end
        // tag.
        e.length = Attribute(xml, "length");
        e.lengthIn = Attribute(xml, "lengthIn");
        e.lengthOut = Attribute(xml, "lengthOut");
        e.radius = Attribute(xml, "radius");
        if (!ReadOwnText(xml, open.size(), e.point, error)) return false;
        document.alignments.back().profiles.back().elements.push_back(std::move(e));
        // Because ReadOwnText took the end tag, pushing the name would leave an entry on the stack
        // that is never popped.
        continue;  // the end element has been read
      } else if (name == u"StaEquation" && parent(0) == u"Alignment" &&
                 parent(1) == u"Alignments" && !document.alignments.empty()) {
        LandXmlAlignment& alignment = document.alignments.back();
        // Counts every equation met, also those past the limit that are no longer kept, so it can
        // exceed the size of staEquations.
        ++alignment.stationEquations;
        if (alignment.staEquations.size() < MAX_STA_EQUATIONS)
          alignment.staEquations.push_back({Attribute(xml, "staBack"), Attribute(xml, "staAhead"),
                                            Attribute(xml, "staInternal")});
      } else if (parent(0) == u"CoordGeom" && parent(1) == u"Alignment" &&
                 parent(2) == u"Alignments" && !document.alignments.empty()) {
        LandXmlAlignment& alignment = document.alignments.back();
        // Other children of <CoordGeom> go into skipped, each name once. Their own points are not
        // picked up, since the point branch below asks for a line, curve or spiral as parent.
        if (name == u"Line" || name == u"Curve" || name == u"Spiral") {
          if (++elementCount > MAX_LANDXML_ELEMENTS)
            return Fail(error, Gbk("LandXML文件中的几何元素过多!"));
          LandXmlElement e;
          e.kind = name == u"Line"    ? LandXmlElementKind::Line
                   : name == u"Curve" ? LandXmlElementKind::Curve
                                      : LandXmlElementKind::Spiral;
          e.length = Attribute(xml, "length");
          e.radius = Attribute(xml, "radius");
          e.radiusStart = Attribute(xml, "radiusStart");
          e.radiusEnd = Attribute(xml, "radiusEnd");
          e.rot = Attribute(xml, "rot");
          e.spiType = Attribute(xml, "spiType");
          // Stored without its points; the <Start>, <End>, <Center> and <PI> children add them
          // through back() as they are met.
          alignment.elements.push_back(std::move(e));
        } else if (std::string skipped = Text(name);
                   alignment.skipped.size() < MAX_SKIPPED_NAMES &&
                   std::find(alignment.skipped.begin(), alignment.skipped.end(), skipped) ==
                       alignment.skipped.end()) {
          alignment.skipped.push_back(std::move(skipped));
        }
      } else if (name == u"Superelevation" && !document.alignments.empty() &&
                 SuperelevationParent(parent)) {
        // Counted over the whole file, not per alignment.
        if (++superelevationCount > MAX_SUPERELEVATIONS)
          return Fail(error, Gbk("LandXML文件中的超高过多!"));
        LandXmlSuperelevation se;
        se.staStart = Attribute(xml, "staStart");
        se.staEnd = Attribute(xml, "staEnd");
        document.alignments.back().superelevations.push_back(std::move(se));
      } else if (std::string LandXmlSuperelevation::*field = SuperelevationField(name);
                 field && parent(0) == u"Superelevation" && !document.alignments.empty() &&
                 !document.alignments.back().superelevations.empty()) {
        // Read straight into the chosen field, which stays as it was if the read fails. A repeated
        // child overwrites the earlier text.
        if (!ReadOwnText(xml, open.size(), document.alignments.back().superelevations.back().*field,
                         error))
          return false;
        continue;  // the end element has been read
      } else if (std::string LandXmlElement::*field = PointField(name);
                 field && parent(1) == u"CoordGeom" && parent(2) == u"Alignment" &&
                 parent(3) == u"Alignments" &&
                 (parent(0) == u"Line" || parent(0) == u"Curve" || parent(0) == u"Spiral") &&
                 !document.alignments.empty() && !document.alignments.back().elements.empty()) {
        LandXmlAlignment& alignment = document.alignments.back();
        // Taken before ReadOwnText moves the reader off this element.
        const std::string ref = Attribute(xml, "pntRef");
        std::string text;
        if (!ReadOwnText(xml, open.size(), text, error)) return false;
        // Inline coordinates have priority. A blank text with a reference is queued, and a blank
        // one without leaves the field alone.
        if (text.find_first_not_of(" \t\r\n") != std::string::npos)
          alignment.elements.back().*field = text;
        else if (!ref.empty())
          pending.push_back(
              {document.alignments.size() - 1, alignment.elements.size() - 1, field, ref});
        continue;  // the end element has been read
      } else if (parent(0) == u"AlignPIs" || parent(1) == u"AlignPIs" ||
                 parent(2) == u"AlignPIs") {
        // This branch takes everything up to three levels below <AlignPIs>, which reaches the
        // <Curve> inside <Curve1> and the <Spiral> inside <InSpiral>.
        if (!ReadAlignPi(xml, name, parent, open.size(), document, pendingPis, elementCount,
                         error))
          return false;
        // The current token shows what ReadAlignPi did: after reading a <PI> whole the reader
        // stands on its end tag, otherwise still on the start tag, and the element is pushed
        // below.
        if (xml.tokenType() == QXmlStreamReader::EndElement) continue;  // <PI> read whole
      } else if (name == u"CgPoint" && parent(0) == u"CgPoints") {
        const std::string point = Attribute(xml, "name");
        std::string text;
        if (!ReadOwnText(xml, open.size(), text, error)) return false;
        // Checked before the insert, so the map never holds more than the limit.
        if (cgPoints.size() >= MAX_CG_POINTS) return Fail(error, Gbk("LandXML文件中的点过多!"));
        // emplace keeps the first entry when a name occurs twice.
        cgPoints.emplace(point, text);
        continue;
      }
    }
    // Reached by each element whose end tag is still to come, known or not; the stack depends on
    // it.
    open.push_back(name);
  }
  // The loop also ends on an error, so what was read counts only when this test passes.
  if (xml.hasError()) return FailBroken(xml, error);
  if (!rooted) return Fail(error, Gbk("不是LandXML文件!"));
  // The indexes are still valid, as the pass only appends. A reference to a name that no <CgPoint>
  // has is passed over without an error.
  for (const PendingPi& p : pendingPis) {
    const auto it = cgPoints.find(p.name);
    if (it != cgPoints.end()) document.alignments[p.alignment].pis[p.pi].point = it->second;
  }
  for (const PendingPoint& p : pending) {
    const auto it = cgPoints.find(p.name);
    if (it != cgPoints.end())
      document.alignments[p.alignment].elements[p.element].*p.field = it->second;
  }
  return true;
}

namespace {

// Qt strings are built from UTF-8, while the document holds GBK.
QString Q(const std::string& gbk) {
  return QString::fromStdString(GbkToUtf8(gbk));
}

void WriteIf(QXmlStreamWriter& w, const char* name, const std::string& value) {
  // An empty value writes no attribute, the counterpart of the reader giving an empty string for a
  // missing one. The call has to come right after the start tag, before text or children.
  if (!value.empty()) w.writeAttribute(QLatin1String(name), Q(value));
}

void WritePoint(QXmlStreamWriter& w, const char* name, const std::string& value) {
  if (!value.empty())
    w.writeTextElement(QLatin1String(LANDXML_NAMESPACE), QLatin1String(name), Q(value));
}

void WriteProfiles(QXmlStreamWriter& w, const std::vector<LandXmlProfAlign>& profiles) {
  // An alignment without profiles gets no empty <Profile>.
  if (profiles.empty()) return;
  const QString ns = QLatin1String(LANDXML_NAMESPACE);
  // All profiles of the alignment share this one element, also when they were read from several.
  w.writeStartElement(ns, QStringLiteral("Profile"));
  for (const LandXmlProfAlign& p : profiles) {
    w.writeStartElement(ns, QStringLiteral("ProfAlign"));
    w.writeAttribute(QStringLiteral("name"), Q(p.name));
    for (const LandXmlPviElement& e : p.elements) {
      switch (e.kind) {
        case LandXmlPviElement::Pvi: w.writeStartElement(ns, QStringLiteral("PVI")); break;
        case LandXmlPviElement::ParaCurve: w.writeStartElement(ns, QStringLiteral("ParaCurve")); break;
        case LandXmlPviElement::UnsymParaCurve:
          w.writeStartElement(ns, QStringLiteral("UnsymParaCurve"));
          break;
        case LandXmlPviElement::CircCurve: w.writeStartElement(ns, QStringLiteral("CircCurve")); break;
      }
      // All four are offered whatever the kind; those the element does not use are empty and drop
      // out.
      WriteIf(w, "length", e.length);
      WriteIf(w, "lengthIn", e.lengthIn);
      WriteIf(w, "lengthOut", e.lengthOut);
      WriteIf(w, "radius", e.radius);
      // Written after the attributes, since the writer accepts none once the element has content.
      w.writeCharacters(Q(e.point));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
}

}  // namespace

// Writes units, alignments, their geometry, station equations and profiles. The PIs,
// superelevations and skipped names a read document may hold are not written, so reading and
// writing back is not a full round trip. Points that came by reference are written inline.
std::string WriteLandXml(const LandXmlDocument& document) {
  const QString ns = QLatin1String(LANDXML_NAMESPACE);
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument(QStringLiteral("1.0"));
  // Declared before the root so that the elements in this namespace carry no prefix; without it
  // the writer would make one up.
  w.writeDefaultNamespace(ns);
  w.writeStartElement(ns, QStringLiteral("LandXML"));
  w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
  WriteIf(w, "date", document.date);
  WriteIf(w, "time", document.time);
  w.writeStartElement(ns, QStringLiteral("Units"));
  w.writeStartElement(
      ns, document.unitSystem.empty() ? QStringLiteral("Metric") : Q(document.unitSystem));
  w.writeAttribute(QStringLiteral("linearUnit"),
                   document.linearUnit.empty() ? QStringLiteral("meter") : Q(document.linearUnit));
  w.writeAttribute(QStringLiteral("areaUnit"), QStringLiteral("squareMeter"));
  w.writeAttribute(QStringLiteral("volumeUnit"), QStringLiteral("cubicMeter"));
  w.writeAttribute(QStringLiteral("angularUnit"), QStringLiteral("decimal degrees"));
  w.writeAttribute(QStringLiteral("directionUnit"), QStringLiteral("decimal degrees"));
  w.writeEndElement();
  w.writeEndElement();
  w.writeStartElement(ns, QStringLiteral("Application"));
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("Kelvane"));
  w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
  w.writeEndElement();
  w.writeStartElement(ns, QStringLiteral("Alignments"));
  for (const LandXmlAlignment& a : document.alignments) {
    w.writeStartElement(ns, QStringLiteral("Alignment"));
    // The UTF-8 name is used when there is one; a document filled with GBK names alone falls back
    // to converting name.
    w.writeAttribute(QStringLiteral("name"),
                     a.nameUtf8.empty() ? Q(a.name) : QString::fromStdString(a.nameUtf8));
    WriteIf(w, "length", a.length);
    WriteIf(w, "staStart", a.staStart);
    w.writeStartElement(ns, QStringLiteral("CoordGeom"));
    for (const LandXmlElement& e : a.elements) {
      switch (e.kind) {
        case LandXmlElementKind::Line: w.writeStartElement(ns, QStringLiteral("Line")); break;
        case LandXmlElementKind::Curve: w.writeStartElement(ns, QStringLiteral("Curve")); break;
        case LandXmlElementKind::Spiral: w.writeStartElement(ns, QStringLiteral("Spiral")); break;
      }
      // Attributes first, then the points as child elements: the writer does not take an attribute
      // after a child.
      WriteIf(w, "length", e.length);
      WriteIf(w, "radius", e.radius);
      WriteIf(w, "radiusStart", e.radiusStart);
      WriteIf(w, "radiusEnd", e.radiusEnd);
      WriteIf(w, "rot", e.rot);
      WriteIf(w, "spiType", e.spiType);
      // Fixed text, since the reader does not keep the curve type.
      if (e.kind == LandXmlElementKind::Curve)
        w.writeAttribute(QStringLiteral("crvType"), QStringLiteral("arc"));
      // The schema's order: Start, Center, End, PI for a curve; Start, PI, End for a spiral.
      WritePoint(w, "Start", e.start);
      WritePoint(w, "Center", e.center);
      if (e.kind == LandXmlElementKind::Spiral) WritePoint(w, "PI", e.pi);
      WritePoint(w, "End", e.end);
      if (e.kind != LandXmlElementKind::Spiral) WritePoint(w, "PI", e.pi);
      w.writeEndElement();
    }
    w.writeEndElement();
    for (const LandXmlStaEquation& q : a.staEquations) {
      w.writeStartElement(ns, QStringLiteral("StaEquation"));
      WriteIf(w, "staBack", q.staBack);
      WriteIf(w, "staAhead", q.staAhead);
      WriteIf(w, "staInternal", q.staInternal);
      w.writeEndElement();
    }
    WriteProfiles(w, a.profiles);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();

  // Every line of a file the program writes ends CR LF.
  std::string out;
  // Exactly the final size, as each line feed gains one byte: 1000 bytes with 40 line feeds become
  // 1040.
  out.reserve(static_cast<std::size_t>(bytes.size()) + static_cast<std::size_t>(bytes.count('\n')));
  for (const char c : bytes) {
    // Done on the finished bytes, because the writer's formatting ends lines with a line feed
    // alone.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const LandXmlCodec& QtLandXmlCodec() {
  // A function-local static is built once, on the first call, and lives until the program ends, so
  // callers may keep the reference.
  static const LandXmlCodec codec{&ReadLandXml, &WriteLandXml};
  return codec;
}

}  // namespace kelvane::xml
