#pragma once

#include <deque>
#include <stack>
#include <string>

#include "engine/foundation/io/SAXParser.h"
#include "engine/foundation/Value.h"

namespace engine {

// Builds a ValueMap or ValueVector from the events of a property-list walk.
// "dict", "array", "key", "string", "integer" (atoi, saturating at the int range), "real" (the exact double; utils::atof for text that is not a plain number),
// "true" and "false" are understood; other elements produce nothing. A read
// whose document does not start with the requested container gives an empty
// result. Containers nested deeper than kMaxNesting make the whole document
// read as empty (with a log line): the value tree is freed recursively. One
// maker serves one parse.
class DictMaker : public SAXDelegator {
public:
    static constexpr std::size_t kMaxNesting = 512;

    enum class SAXResult { NONE = 0, DICTIONARY = 1, ARRAY = 2 };
    enum class SAXState { NONE = 0, KEY = 1, DICT = 2, INT = 3, REAL = 4, STRING = 5, ARRAY = 6 };

    // Full path in; an empty map when the file cannot be read or parsed.
    ValueMap dictionaryWithContentsOfFile(const std::string& fileName);
    ValueVector arrayWithContentsOfFile(const std::string& fileName);

    // The same from bytes in memory.
    ValueMap dictionaryWithContentsOfData(const char* data, std::size_t length);
    ValueVector arrayWithContentsOfData(const char* data, std::size_t length);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, std::size_t len) override;

private:
    // Stores a finished value in the open container; dropped when none is open.
    void storeValue(Value&& value);
    ValueMap* openDictionary();
    ValueVector* openArray();

    // Opens a container unless that goes past kMaxNesting; false then.
    bool enterContainer();
    // Logs and forgets the tree once the nesting went too deep.
    void dropTooDeep();

    SAXResult _resultType = SAXResult::NONE;
    // Set once a container went past kMaxNesting; every later event is ignored.
    bool _tooDeep = false;
    ValueMap _rootDict;
    ValueVector _rootArray;
    std::string _curKey;
    std::string _curValue;
    SAXState _state = SAXState::NONE;
    // Null when no container of that kind is open (or recently closed).
    ValueMap* _curDict = nullptr;
    ValueVector* _curArray = nullptr;
    std::stack<ValueMap*> _dictStack;
    std::stack<ValueVector*> _arrayStack;
    std::stack<SAXState> _stateStack;
    // Containers outside the requested root: filled and then discarded.
    std::deque<Value> _detached;
};

} // namespace engine
