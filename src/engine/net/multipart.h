// A multipart form body, as a request sends files. Parts keep their order; the boundary is chosen so that no part
// holds it.
#pragma once

#include "engine/core/std.h"

namespace Engine {

class MultipartForm {
 public:
  void Add(std::string name, std::string value);
  void AddFile(std::string name, std::string fileName, std::string bytes,
               std::string contentType = "application/octet-stream");

  // The value of the request's "Content-Type", which names the boundary of Body.
  std::string ContentType() const;
  std::string Body() const;

 private:
  struct Part {
    std::string name, value;
    std::optional<std::string> fileName;
    std::string contentType;
  };

  std::string Boundary() const;

  std::vector<Part> parts_;
};

}  // namespace Engine
