#include "tests/support/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <stdexcept>

namespace quelix::test {
namespace {

class Collector final : public DL_CreationAdapter {
public:
    explicit Collector(DxfDrawing& drawing)
        : drawing_(drawing)
    {
    }

    void addLayer(const DL_LayerData& data) override { drawing_.layers.push_back(data.name); }
    void addPoint(const DL_PointData& data) override { drawing_.points.push_back({data.x, data.y, data.z}); }
    void addLine(const DL_LineData& data) override
    {
        drawing_.lines.push_back({{data.x1, data.y1, data.z1}, {data.x2, data.y2, data.z2}, layer()});
    }
    void addCircle(const DL_CircleData& data) override { drawing_.circleRadii.push_back(data.radius); }
    void addPolyline(const DL_PolylineData& data) override { drawing_.polylines.push_back({data.flags, layer(), {}}); }
    void addVertex(const DL_VertexData& data) override
    {
        if (drawing_.polylines.empty())
            throw std::runtime_error("VERTEX outside a POLYLINE");
        drawing_.polylines.back().vertices.push_back({data.x, data.y, data.z});
    }
    void addText(const DL_TextData& data) override
    {
        drawing_.texts.push_back({{data.ipx, data.ipy, data.ipz}, data.height, data.text, layer()});
    }

private:
    std::string layer() { return getAttributes().getLayer(); }

    DxfDrawing& drawing_;
};

} // namespace

DxfDrawing readDxf(const std::filesystem::path& path)
{
    DxfDrawing drawing;
    Collector collector(drawing);
    DL_Dxf dxf;
    if (!dxf.in(path.string(), &collector))
        throw std::runtime_error("dxflib cannot open " + path.string());
    return drawing;
}

} // namespace quelix::test
