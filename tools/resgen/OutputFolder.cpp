/*
 * Writes generated files under one root folder and holds the shared helpers for reading files,
 * parsing JSON, reporting errors and encoding PNGs. encodePng builds row pointers into the canvas
 * and hands them to encodeInto. encodeInto drives libpng with callbacks that append the bytes to a
 * string and send its errors through reportError. Every public write of OutputFolder ends in
 * writeBytes, which makes the folders, writes the whole buffer and removes a file it could not
 * finish.
 */
#include "tools/resgen/OutputFolder.h"

#include <json/json.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace resgen {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the output string registered with png_set_write_fn in encodeInto.
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp)
{
}

void pngError(png_structp png, png_const_charp message)
{
    reportError(std::string("libpng: ") + message);
    // Jumps back to the setjmp in encodeInto, since a libpng error handler must not return.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message)
{
    // Warnings are only reported, and encoding carries on.
    reportError(std::string("libpng warning: ") + message);
}

// libpng reports errors by longjmp: every object with a destructor lives in the caller.
bool encodeInto(const Canvas& image, std::vector<png_bytep>& rows, std::string& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error lands here with a nonzero result; the structs are freed and encoding fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    // Flat placeholder art compresses well at a fast level; the generator stays quick.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void reportError(const std::string& message)
{
    std::fprintf(stderr, "resgen: %s\n", message.c_str());
}

std::string encodePng(const Canvas& image)
{
    if (image.width() <= 0 || image.height() <= 0) {
        reportError("cannot encode an empty image");
        return {};
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // Each row is width * 4 bytes of RGBA, e.g. width 10 puts row 3 at byte 120. The
        // const_cast is there because libpng takes non-const row pointers.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.data()) + static_cast<std::size_t>(y) * image.width() * 4;
    }
    std::string out;
    if (!encodeInto(image, rows, out)) {
        return {};
    }
    return out;
}

bool readFile(const std::filesystem::path& path, std::string& contents)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reportError("cannot read '" + path.string() + "'");
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    contents = buffer.str();
    return true;
}

bool readJsonFile(const std::filesystem::path& path, Json::Value& root)
{
    std::string text;
    if (!readFile(path, text)) {
        return false;
    }
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text);
    if (!Json::parseFromStream(builder, stream, &root, &errors)) {
        reportError("'" + path.string() + "' is not valid JSON: " + errors);
        return false;
    }
    return true;
}

OutputFolder::OutputFolder(std::filesystem::path root)
    : _root(std::move(root))
{
}

bool OutputFolder::writeText(const std::string& relativePath, const std::string& text) const
{
    return writeBytes(relativePath, text.data(), text.size());
}

bool OutputFolder::writePng(const std::string& relativePath, const Canvas& image) const
{
    const std::string bytes = encodePng(image);
    // A PNG is never empty, so empty bytes mean encodePng failed. It has already reported why, and
    // this message adds the path.
    if (bytes.empty()) {
        reportError("cannot encode '" + relativePath + "'");
        return false;
    }
    return writeBytes(relativePath, bytes.data(), bytes.size());
}

bool OutputFolder::copyFile(const std::filesystem::path& source, const std::string& relativePath) const
{
    std::string contents;
    return readFile(source, contents) && writeBytes(relativePath, contents.data(), contents.size());
}

bool OutputFolder::writeBytes(const std::string& relativePath, const void* data, std::size_t size) const
{
    const std::filesystem::path path = _root / relativePath;
    std::error_code error;
    // An existing folder is not an error, so repeated writes into one folder succeed.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        reportError("cannot make the folder of '" + path.string() + "': " + error.message());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    file.close();
    // Checked after close so that a failed open, write or flush all land here. The partial file is
    // removed, and a failure to remove it is not reported.
    if (!file) {
        reportError("cannot write '" + path.string() + "'");
        std::filesystem::remove(path, error);
        return false;
    }
    return true;
}

} // namespace resgen
