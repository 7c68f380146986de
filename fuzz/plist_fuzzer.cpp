// Feeds arbitrary bytes to the property-list reader, as a dictionary and as
// an array, checks that the tree stays within the reader's nesting limit, and
// hands every text it finds to the geometry-string parsers, as sprite sheets
// read frames and offsets.

#include "engine/foundation/Value.h"
#include "engine/foundation/io/DictMaker.h"
#include "engine/foundation/math/GeometryStrings.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void visit(const engine::Value& value, int depth);

void visitText(const std::string& text)
{
    engine::PointFromString(text);
    engine::SizeFromString(text);
    engine::RectFromString(text);
}

void visit(const engine::ValueMap& map, int depth)
{
    for (const auto& [key, value] : map) {
        visitText(key);
        visit(value, depth + 1);
    }
}

void visit(const engine::ValueVector& vector, int depth)
{
    for (const engine::Value& value : vector) {
        visit(value, depth + 1);
    }
}

void visit(const engine::Value& value, int depth)
{
    fuzz::check(depth <= static_cast<int>(engine::DictMaker::kMaxNesting), "the tree is no deeper than the reader's limit");
    switch (value.getType()) {
    case engine::Value::Type::MAP:
        visit(value.asValueMap(), depth);
        break;
    case engine::Value::Type::VECTOR:
        visit(value.asValueVector(), depth);
        break;
    case engine::Value::Type::STRING:
        visitText(value.asString());
        break;
    default:
        value.asString();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    {
        engine::DictMaker maker;
        visit(maker.dictionaryWithContentsOfData(text, size), 0);
    }
    {
        engine::DictMaker maker;
        visit(maker.arrayWithContentsOfData(text, size), 0);
    }
    visitText(fuzz::asText(data, size));
    return 0;
}
