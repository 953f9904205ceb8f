#pragma once

#include <string>

namespace platform {

// One linked vertex + fragment program. Uniform locations are looked up once by the renderer
// that owns the program, never per frame.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the driver's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Release();
    void Use() const;
    int Uniform(const char* name) const;
    unsigned int id() const { return program_; }

private:
    unsigned int program_ = 0;
};

}  // namespace platform
