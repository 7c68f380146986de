#pragma once

namespace engine {

class __String;

// Visits engine data objects by kind; an object hands itself to the case that
// matches it through its acceptVisitor(). The visited object is only borrowed
// for the duration of the call.
class DataVisitor {
public:
    virtual ~DataVisitor() = default;
    virtual void visit(const __String* value) = 0;
};

} // namespace engine
