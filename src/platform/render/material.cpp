/*
 * Creates and copies shared materials, and supplies one constant fallback for renderers without
 * any.
 */
#include "platform/render/material.h"

namespace platform {

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor carries over every field; only the name is changed afterwards.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

const Material& Material::Missing() {
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const Material missing = [] {
        Material m("Missing", Color(1, 0, 1, 1));
        m.unlit = true;
        return m;
    }();
    return missing;
}

}  // namespace platform
