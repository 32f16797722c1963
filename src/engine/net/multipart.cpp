/*
 * Gathers the parts of a form and writes them out as one body. ContentType and Body each work the
 * boundary out anew from the parts, so they agree only if no part is added between the two calls.
 */
#include "engine/net/multipart.h"

#include "engine/core/bytes.h"

namespace Engine {
namespace {

// Quotes and line breaks would end the header's parameter early.
std::string Quoted(std::string_view text) {
  // `a"b` becomes `a%22b`.
  std::string quoted;
  for (const char c : text)
    quoted += c == '"' ? std::string("%22") : c == '\r' || c == '\n' ? std::string(" ") : std::string(1, c);
  return quoted;
}

}  // namespace

void MultipartForm::Add(std::string name, std::string value) {
  // The missing file name is what makes Body write a plain field, without a content type.
  parts_.push_back({std::move(name), std::move(value), std::nullopt, ""});
}

void MultipartForm::AddFile(std::string name, std::string fileName, std::string bytes, std::string contentType) {
  parts_.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
}

std::string MultipartForm::Boundary() const {
  std::string seed;
  for (const Part& part : parts_) seed += part.name + part.value;
  // The salt counts up until no value contains the boundary; the same parts give the same result
  // each time.
  for (std::uint32_t salt = 0;; ++salt) {
    const std::string boundary = fmt::format("----QuendrixForm{:08x}{:08x}", Crc32(seed), salt);
    if (std::ranges::none_of(parts_, [&](const Part& part) { return part.value.find(boundary) != std::string::npos; }))
      return boundary;
  }
}

std::string MultipartForm::ContentType() const { return "multipart/form-data; boundary=" + Boundary(); }

std::string MultipartForm::Body() const {
  const std::string boundary = Boundary();
  std::string body;
  for (const Part& part : parts_) {
    body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", boundary, Quoted(part.name));
    if (part.fileName)
      body += fmt::format("; filename=\"{}\"\r\nContent-Type: {}", Quoted(*part.fileName), part.contentType);
    // The blank line ends the part's headers, and the value follows unescaped.
    body += "\r\n\r\n" + part.value + "\r\n";
  }
  return body + "--" + boundary + "--\r\n";
}

}  // namespace Engine
