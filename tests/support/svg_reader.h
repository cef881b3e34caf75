// Reads an SVG document (or any XML) with expat, for tests of the exported vectors: every
// element with its attributes, its text and the ids of the elements around it. A document
// that is not well-formed XML gives wellFormed false and expat's reason.
#pragma once

#include <expat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace gyro_test {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;                     // the character data directly inside it
  std::vector<std::string> withinIds;   // the ids of its ancestors, outermost first

  bool within(const std::string& id) const {
    return std::find(withinIds.begin(), withinIds.end(), id) != withinIds.end();
  }
  double number(const std::string& attribute) const {
    const auto it = attributes.find(attribute);
    return it == attributes.end() ? -1e300 : std::stod(it->second);
  }
};

struct XmlDocument {
  bool wellFormed = false;
  std::string error;
  std::vector<XmlElement> elements;   // in document order

  // The elements named `name` (inside the element with id `id`, when one is given).
  std::vector<XmlElement> all(const std::string& name, const std::string& id = "") const {
    std::vector<XmlElement> found;
    for (const XmlElement& e : elements)
      if (e.name == name && (id.empty() || e.within(id))) found.push_back(e);
    return found;
  }
};

inline XmlDocument parseXml(const std::string& text) {
  struct State {
    XmlDocument doc;
    std::vector<std::size_t> open;   // indices of the open elements
  } state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        State& s = *static_cast<State*>(data);
        XmlElement e;
        e.name = name;
        for (int i = 0; attributes[i] != nullptr; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
        for (std::size_t index : s.open) {
          const auto id = s.doc.elements[index].attributes.find("id");
          if (id != s.doc.elements[index].attributes.end()) e.withinIds.push_back(id->second);
        }
        s.open.push_back(s.doc.elements.size());
        s.doc.elements.push_back(std::move(e));
      },
      [](void* data, const XML_Char*) { static_cast<State*>(data)->open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chars, int length) {
    State& s = *static_cast<State*>(data);
    if (!s.open.empty()) s.doc.elements[s.open.back()].text.append(chars, static_cast<std::size_t>(length));
  });
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  state.doc.wellFormed = ok;
  if (!ok) {
    state.doc.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return std::move(state.doc);
}

}  // namespace gyro_test
