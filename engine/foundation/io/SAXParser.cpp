#include "engine/foundation/io/SAXParser.h"

#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/Log.h"

namespace engine {

// Turns tinyxml2's visits into delegate events; every other visit continues
// the walk.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    XmlSaxHander(SAXDelegator* delegator, void* ctx)
        : _delegator(delegator)
        , _ctx(ctx)
    {
    }

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override
    {
        _attributes.clear();
        for (const tinyxml2::XMLAttribute* attribute = firstAttribute; attribute != nullptr;
             attribute = attribute->Next()) {
            _attributes.push_back(attribute->Name());
            _attributes.push_back(attribute->Value());
        }
        _attributes.push_back(nullptr);
        _delegator->startElement(_ctx, element.Value(), _attributes.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override
    {
        _delegator->endElement(_ctx, element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override
    {
        const char* value = text.Value();
        _delegator->textHandler(_ctx, value, std::strlen(value));
        return true;
    }

private:
    SAXDelegator* _delegator;
    void* _ctx;
    std::vector<const char*> _attributes;
};

bool SAXParser::parse(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        return false;
    }
    const Data data = files->getDataFromFile(filename);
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
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        logMessage("SAXParser: malformed XML (%s)", document.ErrorStr());
        return false;
    }
    XmlSaxHander handler(_delegator, this);
    return document.Accept(&handler);
}

} // namespace engine
