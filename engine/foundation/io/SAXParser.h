#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Receives the events of an XML walk: element starts (with the attributes as a
// null-terminated array of alternating names and values, in document order),
// element ends and text. Pointers are valid only during the call.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, std::size_t len) = 0;
};

// Parses XML with expat (entities processed, all text kept as written, white
// space alone included; each text between two tags is reported once, whole)
// and reports the document to the delegate. A malformed document is rejected
// as a whole: nothing is reported. The delegate is not owned and must outlive
// the parse.
class SAXParser {
public:
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }

    // Reads the file through FileUtils; false when it cannot be read, is not
    // well-formed XML, or no delegate is set.
    bool parse(const std::string& filename);
    // False when the bytes are not well-formed XML or no delegate is set.
    bool parse(const char* xmlData, std::size_t dataLength);

private:
    SAXDelegator* _delegator = nullptr;
};

} // namespace engine
