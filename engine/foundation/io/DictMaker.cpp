/*
 * Turns the element events of a property-list walk into a Value tree. Each entry point sets the
 * requested result kind, runs a SAXParser with this maker as its delegate, and then moves the root
 * out. startElement opens containers through openDictionary and openArray and pushes them on
 * parallel stacks. textHandler collects key and scalar text, and endElement converts that text and
 * hands it to storeValue, which fills whichever container tops _stateStack. Once nesting passes
 * kMaxNesting, every handler returns at once and dropTooDeep empties the result.
 */
#include "engine/foundation/io/DictMaker.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "engine/foundation/Log.h"
#include "engine/foundation/Utils.h"

namespace engine {

namespace {

// The exact double of the text (white space around it allowed), so that what
// the writer wrote reads back unchanged; text that is not a plain number falls
// back to utils::atof's lenient reading.
double readReal(const std::string& text)
{
    // The text is trimmed by hand because from_chars accepts no leading white space or '+'. For
    // example, " 2.5\n" gives exactly 2.5, while "+3" or "2.5kg" go to utils::atof.
    const char* first = text.data();
    const char* last = first + text.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (first < last && isSpace(*first)) {
        ++first;
    }
    while (last > first && isSpace(last[-1])) {
        --last;
    }
    double number = 0.0;
    const auto result = std::from_chars(first, last, number);
    if (result.ec == std::errc() && result.ptr == last) {
        return number;
    }
    return utils::atof(text.c_str());
}

} // namespace

// The four entry points differ only in the requested kind and in what the parser reads; moving the
// root out leaves this maker's root empty afterwards.
ValueMap DictMaker::dictionaryWithContentsOfFile(const std::string& fileName)
{
    _resultType = SAXResult::DICTIONARY;
    SAXParser parser;
    parser.setDelegator(this);
    parser.parse(fileName);
    dropTooDeep();
    return std::move(_rootDict);
}

ValueVector DictMaker::arrayWithContentsOfFile(const std::string& fileName)
{
    _resultType = SAXResult::ARRAY;
    SAXParser parser;
    parser.setDelegator(this);
    parser.parse(fileName);
    dropTooDeep();
    return std::move(_rootArray);
}

ValueMap DictMaker::dictionaryWithContentsOfData(const char* data, std::size_t length)
{
    _resultType = SAXResult::DICTIONARY;
    SAXParser parser;
    parser.setDelegator(this);
    parser.parse(data, length);
    dropTooDeep();
    return std::move(_rootDict);
}

ValueVector DictMaker::arrayWithContentsOfData(const char* data, std::size_t length)
{
    _resultType = SAXResult::ARRAY;
    SAXParser parser;
    parser.setDelegator(this);
    parser.parse(data, length);
    dropTooDeep();
    return std::move(_rootArray);
}

bool DictMaker::enterContainer()
{
    // A container may open only while fewer than kMaxNesting are already open, so the 513th nested
    // one sets the flag.
    if (_stateStack.size() < kMaxNesting) {
        return true;
    }
    _tooDeep = true;
    return false;
}

void DictMaker::dropTooDeep()
{
    if (!_tooDeep) {
        return;
    }
    logMessage("DictMaker: containers nested deeper than %zu levels; the property list reads as empty", kMaxNesting);
    // Clearing all three holders frees the deep tree through the Value destructors.
    _rootDict.clear();
    _rootArray.clear();
    _detached.clear();
}

ValueMap* DictMaker::openDictionary()
{
    // A dictionary read takes its first dictionary as the root, but only while the root is still
    // empty. Inside an open container, the new map goes at the array's end or under the current
    // key. The returned pointer stays valid because the parent array gets no new elements until
    // this child closes, and unordered_map keeps element references across rehashing.
    if (_resultType == SAXResult::DICTIONARY && _rootDict.empty()) {
        _curDict = &_rootDict;
    }
    if (!_stateStack.empty()) {
        if (_stateStack.top() == SAXState::ARRAY) {
            _arrayStack.top()->push_back(Value(ValueMap()));
            return &_arrayStack.top()->back().asValueMap();
        }
        Value& slot = (*_dictStack.top())[_curKey];
        slot = Value(ValueMap());
        return &slot.asValueMap();
    }
    // At top level, the result is the root dictionary itself or a throwaway map in _detached; that
    // deque never moves its elements on emplace_back.
    if (_curDict != nullptr) {
        return _curDict;
    }
    // A top-level dictionary that is not the requested root.
    _detached.emplace_back(ValueMap());
    return &_detached.back().asValueMap();
}

ValueVector* DictMaker::openArray()
{
    // Mirrors openDictionary: an array read takes its first array as the root.
    if (_resultType == SAXResult::ARRAY && _rootArray.empty()) {
        _curArray = &_rootArray;
    }
    if (!_stateStack.empty()) {
        if (_stateStack.top() == SAXState::DICT) {
            Value& slot = (*_dictStack.top())[_curKey];
            slot = Value(ValueVector());
            return &slot.asValueVector();
        }
        _arrayStack.top()->push_back(Value(ValueVector()));
        return &_arrayStack.top()->back().asValueVector();
    }
    if (_curArray != nullptr) {
        return _curArray;
    }
    _detached.emplace_back(ValueVector());
    return &_detached.back().asValueVector();
}

void DictMaker::startElement(void* /*ctx*/, const char* name, const char** /*atts*/)
{
    if (_tooDeep) {
        return;
    }
    // Only dict and array count toward kMaxNesting.
    const bool container = std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0;
    if (container && !enterContainer()) {
        return;
    }
    if (std::strcmp(name, "dict") == 0) {
        _curDict = openDictionary();
        _state = SAXState::DICT;
        _stateStack.push(SAXState::DICT);
        _dictStack.push(_curDict);
    } else if (std::strcmp(name, "key") == 0) {
        _state = SAXState::KEY;
        // An empty key element still names the next value.
        _curKey.clear();
    } else if (std::strcmp(name, "integer") == 0) {
        _state = SAXState::INT;
    } else if (std::strcmp(name, "real") == 0) {
        _state = SAXState::REAL;
    } else if (std::strcmp(name, "string") == 0) {
        _state = SAXState::STRING;
    } else if (std::strcmp(name, "array") == 0) {
        _curArray = openArray();
        _state = SAXState::ARRAY;
        _stateStack.push(SAXState::ARRAY);
        _arrayStack.push(_curArray);
    } else {
        _state = SAXState::NONE;
    }
}

void DictMaker::endElement(void* /*ctx*/, const char* name)
{
    if (_tooDeep) {
        return;
    }
    // Closed containers are forgotten, so no pointer outlives a value that a
    // later key replaces.
    if (std::strcmp(name, "dict") == 0) {
        // The stacks are popped only while a dictionary is open, so a stray closing tag changes
        // nothing. When none is left open, the root becomes current again for a dictionary read.
        if (!_dictStack.empty()) {
            _stateStack.pop();
            _dictStack.pop();
        }
        if (!_dictStack.empty()) {
            _curDict = _dictStack.top();
        } else {
            _curDict = _resultType == SAXResult::DICTIONARY ? &_rootDict : nullptr;
        }
    } else if (std::strcmp(name, "array") == 0) {
        if (!_arrayStack.empty()) {
            _stateStack.pop();
            _arrayStack.pop();
        }
        if (!_arrayStack.empty()) {
            _curArray = _arrayStack.top();
        } else {
            _curArray = _resultType == SAXResult::ARRAY ? &_rootArray : nullptr;
        }
    } else if (std::strcmp(name, "true") == 0) {
        // Scalars are stored on their closing tag, after all their text chunks have arrived.
        // _curValue is emptied after each one so its text never carries into the next value.
        storeValue(Value(true));
    } else if (std::strcmp(name, "false") == 0) {
        storeValue(Value(false));
    } else if (std::strcmp(name, "string") == 0) {
        storeValue(Value(_curValue));
        _curValue.clear();
    } else if (std::strcmp(name, "integer") == 0) {
        // Parsed like atoi, but out-of-range text saturates instead of being undefined.
        storeValue(Value(Value(_curValue).asInt()));
        _curValue.clear();
    } else if (std::strcmp(name, "real") == 0) {
        storeValue(Value(readReal(_curValue)));
        _curValue.clear();
    }
    _state = SAXState::NONE;
}

void DictMaker::textHandler(void* /*ctx*/, const char* s, std::size_t len)
{
    if (_tooDeep) {
        return;
    }
    // Text outside key and scalar elements, such as white space between tags, falls to the default
    // case and is dropped.
    switch (_state) {
    case SAXState::KEY:
        _curKey.assign(s, len);
        break;
    case SAXState::INT:
    case SAXState::REAL:
    case SAXState::STRING:
        _curValue.append(s, len);
        break;
    default:
        break;
    }
}

void DictMaker::storeValue(Value&& value)
{
    if (_stateStack.empty()) {
        return;
    }
    // Assigning into a dictionary slot overwrites it, so a repeated key keeps its last value.
    if (_stateStack.top() == SAXState::ARRAY) {
        _arrayStack.top()->push_back(std::move(value));
    } else {
        (*_dictStack.top())[_curKey] = std::move(value);
    }
}

} // namespace engine
