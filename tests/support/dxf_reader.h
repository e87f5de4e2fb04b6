#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quelix::test {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct DxfLine {
    Point3 start, end;
    std::string layer;
};

struct DxfText {
    Point3 position;
    double height = 0;
    std::string text;
    std::string layer;
};

struct DxfPolyline {
    int flags = 0;
    std::string layer;
    std::vector<Point3> vertices;
};

// What a real DXF reader (dxflib) reports of a drawing.
struct DxfDrawing {
    std::vector<std::string> layers;
    std::vector<Point3> points;
    std::vector<DxfLine> lines;
    std::vector<double> circleRadii;
    std::vector<DxfPolyline> polylines;
    std::vector<DxfText> texts;
};

// Reads a drawing with dxflib; throws when dxflib cannot open it.
DxfDrawing readDxf(const std::filesystem::path& path);

} // namespace quelix::test
