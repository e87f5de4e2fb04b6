#pragma once

#include <span>
#include <string_view>

namespace quelix {

// A wire material of the table: its shear modulus G, which gives the spring's rate,
// and its density, which gives its mass.
struct SpringMaterial {
    std::string_view name; // the JIS symbol, as typed: "SWP-B", "SUS304"
    std::string_view caption; // what spring makers call it: "ピアノ線"
    double shearModulus = 0.0; // G, N/mm²
    double density = 0.0; // g/cm³
};

// The material a spring is wound from when none is named: piano wire, SWP-B.
inline constexpr std::string_view kDefaultSpringMaterial = "SWP-B";

// Every material of the table, in the order the README lists them.
std::span<const SpringMaterial> springMaterials();

// The material of that name, ASCII case ignored; nullptr for a name not in the table.
const SpringMaterial* findSpringMaterial(std::string_view name);

} // namespace quelix
