#pragma once

#include <string>

namespace resgen {

// Writes an XML property list (version 1.0) with the standard header, one element per call.
// The caller pairs beginDict/endDict and puts a key before every value inside a dictionary.
class PlistWriter {
public:
    PlistWriter();

    void beginDict();
    void endDict();
    void key(const std::string& name);
    void string(const std::string& value);
    void integer(long long value);
    // Written with up to nine significant digits, the same text for the same value.
    void real(double value);
    void boolean(bool value);

    // The document, closed.
    std::string finish();

private:
    void line(const std::string& text);

    std::string _text;
    int _depth = 0;
};

} // namespace resgen
