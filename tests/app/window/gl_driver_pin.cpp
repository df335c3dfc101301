// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "gl_driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace testing_support {

void PinGlDrivers() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri") != std::string::npos ||
                name.find("libEGL") != std::string::npos ||
                name.find("libGL") != std::string::npos ||
                name.find("gallium") != std::string::npos ||
                name.find("glapi") != std::string::npos)
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD only raises the flags of a library already mapped; the handle is kept open.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testing_support

#endif
