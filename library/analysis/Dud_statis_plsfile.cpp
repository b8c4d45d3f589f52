// Dud_statis: the PLS model's files: the binary model file (save, load, the
// comment alone) and the readable summary appended to a text file.
//
// Model file, version 3: the line "#DLABPLS", four 32-bit little-endian
// integers (version, nx, ny, factors; version 1 has no factor count), the
// comment line, per predictor and then per response a name line and four
// 10-byte extended reals (minimum, maximum, mean, standard deviation), the
// coefficient matrix as a TMatrix stream block, and from version 3 on a 32-bit
// discriminant flag and the thresholds as a TVector stream block. Lines end
// with CR LF.

#include "Dud_statis.h"

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_vector.h"
#include "OsFiles.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QBuffer>
#include <QFile>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QString ModelMagic = QStringLiteral("#DLABPLS");
constexpr std::int32_t ModelFileVersion = 3;
// The least a variable takes in a file: a line end and four extended reals.
constexpr qint64 MinBytesPerVariable = 1 + 4 * 10;

// Load results.
constexpr int LoadOk = 0;
constexpr int LoadFailed = -1;
constexpr int LoadNotAModel = -2;
constexpr int LoadShortHeader = -3;

struct TModelHeader {
    std::int32_t Version = 0;
    std::int32_t NX = 0;
    std::int32_t NY = 0;
    std::int32_t Factors = 0;
};

// Reads the header up to the comment: LoadOk, LoadNotAModel or LoadShortHeader, or LoadFailed
// for a comment of more than MaxLineBytes.
int ReadModelHeader(QIODevice& In, TModelHeader& Header, QString& Comment) {
    bool ended = false;
    QString magic;
    if (!ReadBoundedLnStream(In, ModelMagic.size(), magic, ended, lemLF) || magic != ModelMagic)
        return LoadNotAModel;
    bool readError = false;
    Header.Version = ReadLongintFromStream(In, readError);
    Header.NX = ReadLongintFromStream(In, readError);
    Header.NY = ReadLongintFromStream(In, readError);
    if (Header.Version > 1)
        Header.Factors = ReadLongintFromStream(In, readError);
    QString comment;
    if (!ReadBoundedLnStream(In, MaxLineBytes, comment, ended, lemLF))
        return LoadFailed;
    Comment = comment;
    return ended ? LoadShortHeader : LoadOk;
}

// A line of the model file: line breaks inside the text would split it, so
// they are written as blanks.
void WriteModelLine(QIODevice& Out, QString Text) {
    Text.replace(u'\r', u' ');
    Text.replace(u'\n', u' ');
    WriteLnStream(Out, Text);
}

// Minimum, maximum, mean and standard deviation of column c.
std::array<double, 4> ColumnStats(const TMatrix& M, int c) {
    double lo = 0, hi = 0, mean = 0, variance = 0;
    M.MinMax(c, 1, c, M.NrOfRows(), lo, hi);
    M.MeanVar(c, 1, c, M.NrOfRows(), mean, variance);
    return {lo, hi, mean, std::sqrt(variance)};
}

// The variables of one side of the model as the file holds them.
struct TVariables {
    std::vector<QString> Names;
    std::vector<std::array<double, 4>> Stats;
};

// Reads Count name lines, each with its four statistics; false when the file
// ends on the way or a name line is longer than MaxLineBytes.
bool ReadVariables(QIODevice& In, int Count, TVariables& Vars) {
    for (int j = 0; j < Count; ++j) {
        bool ended = false;
        QString name;
        if (!ReadBoundedLnStream(In, MaxLineBytes, name, ended, lemLF) || ended)
            return false;
        Vars.Names.push_back(name);
        std::array<double, 4> stats{};
        for (double& x : stats) {
            bool readError = false;
            x = static_cast<double>(ReadExtendedFromStream(In, readError));
            if (readError)
                return false;
        }
        Vars.Stats.push_back(stats);
    }
    return true;
}

// Fills a summary matrix (a column per variable, rows min, max, mean, SD).
void StoreStats(const TVariables& Vars, TMatrix& M) {
    const int n = static_cast<int>(Vars.Stats.size());
    M.ResizeAndClear(n, 4);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 4; ++k)
            M.SetVal(j + 1, k + 1, Vars.Stats[std::size_t(j)][std::size_t(k)]);
}

// Reads the coefficient block. A block whose matrix would hold no cells
// (HiC or HiR below 1) gives the empty 0 x 0 matrix: the file spends no byte
// on the other count, so it cannot vouch for the storage that count would
// take, and the empty block a save writes must read back the same. The cells
// such a block lists lie outside its matrix; they are passed over, but must be
// in the file.
bool ReadCoefficients(QIODevice& In, TMatrix& Coeffs) {
    constexpr qint64 boundsBytes = 4 * dud_detail::ExtendedStreamBytes;
    QByteArray head = In.peek(boundsBytes);
    QBuffer boundsIn(&head);
    boundsIn.open(QIODevice::ReadOnly);
    std::array<int, 4> bounds{}; // LoR, HiR, LoC, HiC, rounded as the block reader does
    for (int& b : bounds) {
        bool readError = false;
        b = dud_detail::RoundToInt32(
            static_cast<double>(ReadExtendedFromStream(boundsIn, readError)));
        if (readError)
            return false;
    }
    const auto [loR, hiR, loC, hiC] = bounds;
    if (hiR >= 1 && hiC >= 1)
        return Coeffs.LoadFromStream(&In, true);
    const unsigned __int128 cells =
        static_cast<unsigned __int128>(dud_detail::Span(loR, hiR)) * dud_detail::Span(loC, hiC);
    const auto rest = static_cast<std::uint64_t>(In.bytesAvailable() - boundsBytes);
    if (!dud_detail::CellsFit(cells, dud_detail::ExtendedStreamBytes, rest))
        return false;
    In.skip(boundsBytes + static_cast<qint64>(cells) * qint64(dud_detail::ExtendedStreamBytes));
    Coeffs.Resize(0, 0);
    return true;
}

// Opens a model file for reading through the file gate (a pipe or a device is refused at once,
// a link another account put in a shared folder is not followed) into file; false when it is not
// opened.
bool OpenModelFile(const QString& FileName, QFile& File) {
    TGateFile opened = OpenFile(FileName, TFileUse::Read);
    if (!opened || !File.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    opened.Take();
    return true;
}

// A number of the text summary.
QString SummaryNumber(double x) {
    return strffFull(x, 16, -2);
}

} // namespace

void TPLSModel::SaveModelCoefficients(const QString& FileName, const QString& Comment) const {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    const int nx = FXMat->NrOfColumns(), ny = FYMat->NrOfColumns();
    WriteLnStream(out, ModelMagic);
    WriteLongintToStream(out, ModelFileVersion);
    WriteLongintToStream(out, nx);
    WriteLongintToStream(out, ny);
    WriteLongintToStream(out, FNFact);
    WriteModelLine(out, Comment);
    const auto writeVariables = [&out](const TMatrix& M, int n,
                                       const std::function<QString(int)>& name) {
        for (int j = 1; j <= n; ++j) {
            WriteModelLine(out, name(j));
            for (const double x : ColumnStats(M, j))
                WriteExtendedToStream(out, x);
        }
    };
    writeVariables(*FXMat, nx, [this](int j) { return NamePredictor(j); });
    writeVariables(*FYMat, ny, [this](int j) { return NameResponse(j); });
    FRegCoeffs->SaveToStream(static_cast<QIODevice*>(&out), 0, 0, 0, 0);
    WriteLongintToStream(out, FIsDAModel ? 1 : 0);
    FCfThresh->SaveToStream(static_cast<QIODevice*>(&out), 1, ny);
    out.close();
    // The bytes pass through the 8-bit text file unchanged (Latin-1 both ways).
    WriteTextFileReplacing(FileName,
                           [&bytes](TTextFile& F) { F.Write(QString::fromLatin1(bytes)); });
}

int TPLSModel::LoadModelCoefficients(const QString& FileName, QString& Comment) {
    FNFact = 0;
    FIsDAModel = false;
    try {
        QFile in;
        if (!OpenModelFile(FileName, in))
            return LoadFailed;
        TModelHeader header;
        const int status = ReadModelHeader(in, header, Comment);
        if (status != LoadOk)
            return status;
        if (header.NX < 0 || header.NY < 0 ||
            (qint64(header.NX) + header.NY) * MinBytesPerVariable > in.bytesAvailable())
            return LoadFailed;

        // Everything is read aside and installed once the whole file has read.
        TVariables xVars, yVars;
        if (!ReadVariables(in, header.NX, xVars) || !ReadVariables(in, header.NY, yVars))
            return LoadFailed;
        TMatrix coeffs;
        if (!ReadCoefficients(in, coeffs))
            return LoadFailed;
        bool discriminant = false;
        TVector thresholds;
        if (header.Version > 2) {
            bool readError = false;
            discriminant = ReadLongintFromStream(in, readError) == 1;
            if (readError || !thresholds.LoadFromStream(&in, true))
                return LoadFailed;
        }

        StoreStats(xVars, *FXMat);
        StoreStats(yVars, *FYMat);
        FXNames.clear();
        FYNames.clear();
        for (int j = 1; j <= header.NX; ++j)
            SetNamePredictor(j, xVars.Names[std::size_t(j) - 1]);
        for (int j = 1; j <= header.NY; ++j)
            SetNameResponse(j, yVars.Names[std::size_t(j) - 1]);
        FRegCoeffs->Clone(&coeffs);
        if (header.Version > 2)
            FCfThresh->Clone(&thresholds);
        FIsDAModel = discriminant;
        SetNFactors(header.Factors);
        return LoadOk;
    } catch (const std::exception&) {
        return LoadFailed;
    }
}

void TPLSModel::AppendModelParamsToFile(TTextFile& F, const QString& Comment) const {
    F.WriteLn(QStringLiteral("#COMMENT ") + Comment);
    F.WriteLn(QStringLiteral("#VERSION %1").arg(ModelFileVersion));
    F.WriteLn(QStringLiteral("#NFACT %1").arg(FNFact));
    const auto writeVariables = [&F](const QString& tag, const TMatrix& M,
                                     const std::function<QString(int)>& name) {
        const int n = M.NrOfColumns();
        F.WriteLn(tag + QString::number(n));
        for (int j = 1; j <= n; ++j) {
            QString line = QStringLiteral("%1 ").arg(j % 10000, 4, 10, QChar(u'0'));
            for (const double x : ColumnStats(M, j))
                line += SummaryNumber(x) + u' ';
            F.WriteLn(line + name(j));
        }
    };
    writeVariables(QStringLiteral("#XVARS "), *FXMat, [this](int j) { return NamePredictor(j); });
    writeVariables(QStringLiteral("#YVARS "), *FYMat, [this](int j) { return NameResponse(j); });
    F.WriteLn(FIsDAModel ? QStringLiteral("#ISDISCRIM TRUE") : QStringLiteral("#ISDISCRIM FALSE"));
    if (FIsDAModel) {
        const int ny = FYMat->NrOfColumns();
        F.WriteLn(QStringLiteral("#CFTHRESH %1").arg(ny));
        for (int j = 1; j <= ny; ++j)
            F.WriteLn(SummaryNumber(FCfThresh->GetVal(j)));
    }
    const int cols = FRegCoeffs->NrOfColumns(), rows = FRegCoeffs->NrOfRows();
    F.WriteLn(QStringLiteral("#COEFFS %1 %2").arg(cols).arg(rows));
    for (int r = 1; r <= rows; ++r) {
        QString line;
        for (int c = 1; c <= cols; ++c)
            line += SummaryNumber(FRegCoeffs->GetVal(c, r)) + u' ';
        F.WriteLn(line);
    }
}

int LoadPLSModelComment(const QString& FileName, QString& Comment) {
    try {
        QFile in;
        if (!OpenModelFile(FileName, in))
            return LoadFailed;
        TModelHeader header;
        return ReadModelHeader(in, header, Comment);
    } catch (const std::exception&) {
        return LoadFailed;
    }
}
