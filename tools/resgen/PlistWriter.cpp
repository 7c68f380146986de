/*
 * Builds a property-list XML document as text. The constructor writes the header, each call
 * appends one line indented by one tab per open dict, and finish closes the plist and returns the
 * text. beginDict and endDict must pair up, since endDict lowers the depth that later lines use.
 */
#include "tools/resgen/PlistWriter.h"

#include <cstdio>

namespace resgen {

namespace {

// Turns the XML special characters into entities, so a '<' in a key becomes &lt; instead of
// starting a tag. An apostrophe is left as it is.
std::string escapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

PlistWriter::PlistWriter()
{
    _text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
}

void PlistWriter::line(const std::string& text)
{
    _text.append(static_cast<std::size_t>(_depth), '\t');
    _text += text;
    _text += '\n';
}

void PlistWriter::beginDict()
{
    line("<dict>");
    ++_depth;
}

void PlistWriter::endDict()
{
    --_depth;
    line("</dict>");
}

void PlistWriter::key(const std::string& name)
{
    line("<key>" + escapeXml(name) + "</key>");
}

void PlistWriter::string(const std::string& value)
{
    line("<string>" + escapeXml(value) + "</string>");
}

void PlistWriter::integer(long long value)
{
    line("<integer>" + std::to_string(value) + "</integer>");
}

void PlistWriter::real(double value)
{
    char buffer[32];
    // Prints nine significant digits with trailing zeros dropped: 1.5 prints as 1.5 and 1e10 as
    // 1e+10.
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    line(std::string("<real>") + buffer + "</real>");
}

void PlistWriter::boolean(bool value)
{
    line(value ? "<true/>" : "<false/>");
}

std::string PlistWriter::finish()
{
    // Appends to the stored text, so calling finish twice adds a second closing tag.
    _text += "</plist>\n";
    return _text;
}

} // namespace resgen
