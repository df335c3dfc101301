// The floating-point <charconv> conversions the browser build supplies for its standard
// library (include/charconv beside this file), held to what the standard ones give. Built for
// the browser (ctest in build/wasm runs it under node) it checks the substitute; built with
// the host's compiler (g++ -std=c++20 charconv_check.cpp) it checks the table itself.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

int failures = 0, passes = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passes;
        return;
    }
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
}

template <class T>
std::string Shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

std::string Scientific(double v, int precision) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

struct ParseCase {
    const char* text;
    std::errc ec;
    size_t consumed;
    double value;
};

}  // namespace

int main() {
    // Shortest round-trip text.
    struct {
        float f;
        const char* text;
    } floats[] = {{0.1f, "0.1"},     {1.f, "1"},
                  {-2.5f, "-2.5"},   {3.4028235e38f, "3.4028235e+38"},
                  {1e-45f, "1e-45"}, {123456.79f, "123456.79"},
                  {0.f, "0"}};
    for (auto& c : floats)
        Check(Shortest(c.f) == c.text, "float " + std::string(c.text) + " -> " + Shortest(c.f));
    Check(Shortest(0.1) == "0.1", "double 0.1 -> " + Shortest(0.1));
    Check(Shortest(1e300) == "1e+300", "double 1e300 -> " + Shortest(1e300));
    for (float f : {0.1f, 1.f / 3.f, 16777217.f, 1.17549435e-38f, 7.0e-39f}) {
        const std::string t = Shortest(f);
        float back = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), back);
        Check(r.ec == std::errc() && back == f, "float round trip through " + t);
    }

    // Scientific text at a precision, as the number texts round their leading digits.
    Check(Scientific(1234.5678, 3) == "1.235e+03", "scientific 3 -> " + Scientific(1234.5678, 3));
    Check(Scientific(9.9996, 3) == "1.000e+01", "carry -> " + Scientific(9.9996, 3));
    Check(Scientific(5e-7, 0) == "5e-07", "precision 0 -> " + Scientific(5e-7, 0));
    char tiny[4];
    Check(std::to_chars(tiny, tiny + sizeof tiny, 1234.5678).ec == std::errc::value_too_large,
          "a buffer too small is reported");

    // Parsing: no leading space or '+', hexadecimal only on request, the end of the number.
    const ParseCase parses[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25x", std::errc(), 5, -0.25},
        {"1e3", std::errc(), 3, 1000},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
        {"1e-999", std::errc::result_out_of_range, 6, 0},
        {"4e-320", std::errc(), 6, 4e-320},
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
    };
    for (const ParseCase& c : parses) {
        double v = 0;
        const size_t n = std::strlen(c.text);
        auto r = std::from_chars(c.text, c.text + n, v);
        const bool value = r.ec != std::errc() || v == c.value;
        Check(r.ec == c.ec && static_cast<size_t>(r.ptr - c.text) == c.consumed && value,
              std::string("parse \"") + c.text + "\"");
    }
    int exponent = 0;
    const char* e = "+05";
    Check(std::from_chars(e + 1, e + 3, exponent).ec == std::errc() && exponent == 5,
          "the integer overloads are untouched");

    std::printf("%d passed, %d failed\n", passes, failures);
    return failures ? 1 : 0;
}
