#include "engine/foundation/io/SAXParser.h"

#include <algorithm>
#include <string>

#include <expat.h>

#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "engine/foundation/Log.h"

namespace engine {

namespace {

// Hands expat's callbacks on to the delegate. Expat may split one text node
// into several pieces (at entities and line ends); they are joined here and
// reported as one text at the next element boundary.
class ExpatEvents {
public:
    ExpatEvents(SAXDelegator* delegator, void* ctx)
        : _delegator(delegator)
        , _ctx(ctx)
    {
    }

    static void XMLCALL start(void* user, const XML_Char* name, const XML_Char** atts)
    {
        auto* self = static_cast<ExpatEvents*>(user);
        self->flushText();
        self->_delegator->startElement(self->_ctx, name, atts);
    }

    static void XMLCALL end(void* user, const XML_Char* name)
    {
        auto* self = static_cast<ExpatEvents*>(user);
        self->flushText();
        self->_delegator->endElement(self->_ctx, name);
    }

    static void XMLCALL text(void* user, const XML_Char* s, int len)
    {
        static_cast<ExpatEvents*>(user)->_text.append(s, static_cast<std::size_t>(len));
    }

private:
    void flushText()
    {
        if (!_text.empty()) {
            _delegator->textHandler(_ctx, _text.c_str(), _text.size());
            _text.clear();
        }
    }

    SAXDelegator* _delegator;
    void* _ctx;
    std::string _text;
};

// One pass of expat over the whole document; events go to `events` when set.
// Expat never fetches external entities or DTDs.
bool runExpat(const char* xmlData, std::size_t dataLength, ExpatEvents* events)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
        logMessage("SAXParser: cannot create the XML parser");
        return false;
    }
    if (events != nullptr) {
        XML_SetUserData(parser, events);
        XML_SetElementHandler(parser, &ExpatEvents::start, &ExpatEvents::end);
        XML_SetCharacterDataHandler(parser, &ExpatEvents::text);
    }
    bool ok = true;
    // Expat takes its input in int-sized pieces.
    constexpr std::size_t kPiece = 1u << 30;
    std::size_t offset = 0;
    do {
        const std::size_t piece = std::min(kPiece, dataLength - offset);
        const bool last = offset + piece == dataLength;
        if (XML_Parse(parser, xmlData + offset, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE)
            != XML_STATUS_OK) {
            logMessage("SAXParser: malformed XML at line %lu: %s",
                static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                XML_ErrorString(XML_GetErrorCode(parser)));
            ok = false;
            break;
        }
        offset += piece;
    } while (offset < dataLength);
    XML_ParserFree(parser);
    return ok;
}

} // namespace

bool SAXParser::parse(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        return false;
    }
    const Data data = readResourceData(filename);
    if (data.isNull()) {
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.getBytes()), static_cast<std::size_t>(data.getSize()));
}

bool SAXParser::parse(const char* xmlData, std::size_t dataLength)
{
    if (_delegator == nullptr || xmlData == nullptr) {
        return false;
    }
    // A checking pass first, so that a malformed document reports nothing.
    if (!runExpat(xmlData, dataLength, nullptr)) {
        return false;
    }
    ExpatEvents events(_delegator, this);
    return runExpat(xmlData, dataLength, &events);
}

} // namespace engine
