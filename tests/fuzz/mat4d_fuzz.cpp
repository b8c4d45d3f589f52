// Fuzz target: the readers of TMat4D. Option byte bit 0 selects the XML
// element (LoadFromXMLFile, with the write-read round trip of what was read up
// to 4,096 cells) or the binary file. For the binary file the input's first 64
// bytes start the header record (NumX, NumY, NumZ, NumT, the identifier) and
// the rest are the data records; bit 1 pads them to whole records, bits 2-3
// choose the reader (LoadBinary, ReadBinary, the two ReadLayer forms), bits
// 4-5 the slot selection, bit 6 assigns the handlers, bit 7 appends one slot
// of a matching matrix first (AppendToBinaryFile), after which the file must
// load with that slot last. What LoadBinary loaded (up to 4,096 cells) is
// saved (SaveBinary) and must load back with the same size, cells bit for bit
// and identifier.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"
#include "RtlExceptions.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

void FuzzXml(const sorvan_fuzz::TInput& in) {
    TMat4D m;
    m.Resize(2, 1, 1, 2);
    m.Fill(0.25);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    const QString id = in.Options & 2 ? QStringLiteral("c1") : QString();
    const bool read = m.LoadFromXMLFile(sorvan_fuzz::ScratchFile(in.Rest), id);
    // A count up to 1024 x 1024 or the input's bytes, and no more cells than
    // 1024 x 1024 or the input's bytes.
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfColumns(), 2, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfRows(), 1, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfLayers(), 1, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfTimeSlots(), 2, in.Rest.size());
    const double cells =
        double(m.NrOfColumns()) * m.NrOfRows() * m.NrOfLayers() * m.NrOfTimeSlots();
    sorvan_fuzz::Require(
        cells <= std::max({double(sorvan_fuzz::XmlCellAllowance), double(in.Rest.size()), 4.0}));
    sorvan_fuzz::Require(changes <= 2);
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots());
    if (!read || cells > 4096)
        return;
    const QString name = sorvan_fuzz::ScratchFile({});
    m.SaveAsXMLFile(name, QString());
    TMat4D copy;
    sorvan_fuzz::Require(copy.LoadFromXMLFile(name, QString()));
    sorvan_fuzz::Require(copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows() &&
                         copy.NrOfLayers() == m.NrOfLayers() &&
                         copy.NrOfTimeSlots() == m.NrOfTimeSlots());
    for (int x = 1; x <= m.NrOfColumns(); ++x)
        for (int y = 1; y <= m.NrOfRows(); ++y)
            for (int z = 1; z <= m.NrOfLayers(); ++z)
                for (int t = 1; t <= m.NrOfTimeSlots(); ++t)
                    sorvan_fuzz::RequireXmlCell(m.GetVal(x, y, z, t), copy.GetVal(x, y, z, t));
}

void FuzzBinary(const sorvan_fuzz::TInput& in) {
    constexpr int Record = 4096;
    QByteArray file = in.Rest.left(64).leftJustified(Record, '\0');
    const QByteArray data = in.Rest.mid(64);
    file += data;
    if (in.Options & 2)
        file +=
            QByteArray(data.isEmpty() ? Record : (Record - data.size() % Record) % Record, '\0');
    const QString name = sorvan_fuzz::ScratchFile(file);
    static const int Starts[4][2] = {{0, 0}, {2, 3}, {1, 1}, {3, 1}};
    const int start = Starts[(in.Options >> 4) & 3][0], end = Starts[(in.Options >> 4) & 3][1];

    TMat4D m;
    m.Resize(2, 2, 2, 2);
    long long changes = 0, elements = 0;
    if (in.Options & 64) {
        m.OnChange = [&changes](TObject*) { ++changes; };
        m.OnReadElement = [&elements](TObject*, int, int, int, int, double) { ++elements; };
    }
    std::int32_t words[4];
    std::memcpy(words, file.constData(), sizeof words);
    bool appended = false;
    TMat4D slot;
    if (in.Options & 128 && words[0] > 0 && words[1] > 0 && words[2] > 0 &&
        double(words[0]) * words[1] * words[2] <= 4096) {
        slot.Resize(words[0], words[1], words[2], 1);
        slot.FillRandomUniform(-1, 1);
        try {
            slot.AppendToBinaryFile(name, 0, 0);
            appended = true;
        } catch (const Exception&) {
            // a count of slots below 0 or beyond the file
        }
    }
    const qint64 values = QFileInfo(name).size() / 8 + 1;
    bool loaded = false;
    try {
        int nx = 0, ny = 0, nz = 0, nt = 0;
        QString id;
        m.ReadBinaryHeader(name, nx, ny, nz, nt, id);
        TDouble2DArray layer;
        switch ((in.Options >> 2) & 3) {
        case 0:
            m.LoadBinary(name, start, end);
            loaded = true;
            break;
        case 1:
            m.ReadBinary(name, start, end);
            break;
        case 2:
            m.ReadLayer(name, std::max(start, 1), std::max(end, 1));
            break;
        default:
            m.ReadLayer(name, std::max(start, 1), std::max(end, 1), layer);
            sorvan_fuzz::Require(double(layer.size()) * (layer.empty() ? 0 : layer[0].size()) <=
                                 values);
            break;
        }
    } catch (const EDudMatrixError&) {
        // wrong format, a selection beyond the file, a file too short to load
    } catch (const EInOutError&) {
        // a file too short for what it announces
    }
    // Nothing read beyond what the file holds.
    const double cells =
        double(m.NrOfColumns()) * m.NrOfRows() * m.NrOfLayers() * m.NrOfTimeSlots();
    sorvan_fuzz::Require(cells <= std::max<double>(16, double(values)));
    sorvan_fuzz::Require(elements <= values);
    sorvan_fuzz::Require(changes <= 1);
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots());

    if (loaded && cells <= 4096) {
        const QString copyName = sorvan_fuzz::ScratchCopy();
        m.SaveBinary(copyName, 0, 0);
        TMat4D copy;
        copy.LoadBinary(copyName, 0, 0);
        sorvan_fuzz::Require(
            copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows() &&
            copy.NrOfLayers() == m.NrOfLayers() && copy.NrOfTimeSlots() == m.NrOfTimeSlots() &&
            copy.DataID() == m.DataID());
        for (int x = 1; x <= m.NrOfColumns(); ++x)
            for (int y = 1; y <= m.NrOfRows(); ++y)
                for (int z = 1; z <= m.NrOfLayers(); ++z)
                    for (int t = 1; t <= m.NrOfTimeSlots(); ++t) {
                        const double a = m.GetVal(x, y, z, t), b = copy.GetVal(x, y, z, t);
                        sorvan_fuzz::Require(std::memcmp(&a, &b, sizeof a) == 0);
                    }
    }
    if (!appended)
        return;
    // The appended slot comes back as the file's last.
    TMat4D back;
    int nx = 0, ny = 0, nz = 0, nt = 0;
    QString id;
    back.ReadBinaryHeader(name, nx, ny, nz, nt, id);
    back.LoadBinary(name, nt, nt);
    sorvan_fuzz::Require(back.NrOfColumns() == slot.NrOfColumns() &&
                         back.NrOfRows() == slot.NrOfRows() &&
                         back.NrOfLayers() == slot.NrOfLayers() && back.NrOfTimeSlots() == 1);
    for (int x = 1; x <= slot.NrOfColumns(); ++x)
        for (int y = 1; y <= slot.NrOfRows(); ++y)
            for (int z = 1; z <= slot.NrOfLayers(); ++z)
                sorvan_fuzz::Require(back.GetVal(x, y, z, 1) == slot.GetVal(x, y, z, 1));
}

} // namespace

SORVAN_FUZZ_TARGET(mat4d) {
    const sorvan_fuzz::TInput in(data, size);
    if (in.Options & 1)
        FuzzXml(in);
    else
        FuzzBinary(in);
    return 0;
}
