// Dud_dstruct: the feature matrix TFeatureMatrix and its text file.

#include "Dud_dstruct.h"

#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "OsFiles.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <new>

const QString FEATKINDIDS[5] = {QStringLiteral("undefined"), QStringLiteral("integer"),
                                QStringLiteral("double"), QStringLiteral("string"),
                                QStringLiteral("tristate")};

using dud_stringl::AsciiEqualIgnoreCase;
using dud_stringl::AsciiLowerCopy;

namespace {

constexpr int MaxFeatNameLength = 20;
constexpr int MaxCommentLength = 60;

// The kinds' enumerator names as the feature file writes them.
const QString FeatKindNames[5] = {QStringLiteral("fkUndefined"), QStringLiteral("fkInteger"),
                                  QStringLiteral("fkDouble"), QStringLiteral("fkString"),
                                  QStringLiteral("fkTriState")};

bool IsTriStateText(const QString& text) {
    const QString lower = AsciiLowerCopy(text);
    return lower.isEmpty() || lower == u"true" || lower == u"false";
}

bool IsFeatDouble(const QString& text) {
    return IsValidDouble(text, /*AllowExponent=*/true, dsDot);
}

void CutDescription(TFeatProps& p) {
    p.FeatName.truncate(MaxFeatNameLength);
    p.Comment.truncate(MaxCommentLength);
}

} // namespace

void ClearFeatProps(TFeatProps& FeatProps) {
    FeatProps = TFeatProps{};
    FeatProps.FeatName = QStringLiteral("undefined");
}

// ===========================================================================
// Table

TFeatureMatrix::TFeatureMatrix(QObject* AOwner) : TComponent(AOwner) {
    Clear();
}

void TFeatureMatrix::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TFeatureMatrix*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FNFeats = src->FNFeats;
    FNObjs = src->FNObjs;
    FFeatProps = src->FFeatProps;
    FFeatVals = src->FFeatVals;
    OnChange = src->OnChange;
}

void TFeatureMatrix::AssignTo(TPersistent* Dest) const {
    // Only into a matrix of this object's class or one of its bases.
    const auto* dest = dynamic_cast<const QObject*>(Dest);
    if (dest != nullptr && metaObject()->inherits(dest->metaObject())) {
        if (auto* target = dynamic_cast<TFeatureMatrix*>(Dest)) {
            target->Assign(this);
            return;
        }
    }
    TComponent::AssignTo(Dest);
}

void TFeatureMatrix::Changed() {
    if (OnChange)
        OnChange(this);
}

void TFeatureMatrix::Fail(const QString& text) const {
    throw EDudDStructError(ComponentMessage(text));
}

void TFeatureMatrix::Clear() {
    FNFeats = 0;
    FNObjs = 0;
    FFeatProps.clear();
    FFeatVals.clear();
    Changed();
}

void TFeatureMatrix::ResizeTables(int NFeats, int NObjs) {
    FFeatProps.resize(static_cast<std::size_t>(NFeats));
    FFeatVals.resize(static_cast<std::size_t>(NFeats));
    for (auto& values : FFeatVals)
        values.resize(static_cast<std::size_t>(NObjs));
    FNFeats = NFeats;
    FNObjs = NObjs;
}

void TFeatureMatrix::SetNFeats(int a) {
    ResizeTables(std::max(a, 0), FNObjs);
    Changed();
}

void TFeatureMatrix::SetNObjs(int a) {
    ResizeTables(FNFeats, std::max(a, 0));
    Changed();
}

bool TFeatureMatrix::Resize(int NFeats, int NObjs) {
    // Built aside, so that a failure leaves the table as it was.
    auto props = FFeatProps;
    auto values = FFeatVals;
    try {
        props.resize(static_cast<std::size_t>(std::max(NFeats, 0)));
        values.resize(props.size());
        for (auto& column : values)
            column.resize(static_cast<std::size_t>(std::max(NObjs, 0)));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    FFeatProps = std::move(props);
    FFeatVals = std::move(values);
    FNFeats = std::max(NFeats, 0);
    FNObjs = std::max(NObjs, 0);
    Changed();
    return true;
}

TFeatProps TFeatureMatrix::GetFeatProps(int fix) const {
    if (fix < 1 || fix > FNFeats) {
        TFeatProps cleared;
        ClearFeatProps(cleared);
        return cleared;
    }
    return FFeatProps[fix - 1];
}

void TFeatureMatrix::SetFeatProps(int fix, const TFeatProps& FeatProps) {
    if (fix < 1 || fix > FNFeats)
        return;
    TFeatProps& p = FFeatProps[fix - 1];
    p = FeatProps;
    CutDescription(p);
    Changed();
}

// ===========================================================================
// Values

void TFeatureMatrix::CheckValue(int fix, const QString& FeatVal, bool AllowEmpty) const {
    const auto refuse = [&](const char* what) {
        Fail(QStringLiteral("feature value \"%1\" is not a valid %2")
                 .arg(FeatVal, QLatin1String(what)));
    };
    switch (KindOf(fix)) {
    case fkUndefined:
        Fail(QStringLiteral("feature %1 is undefined").arg(fix));
    case fkInteger:
        if (!(AllowEmpty && FeatVal.isEmpty()) && !IsValidDecInt(FeatVal))
            refuse("integer number");
        break;
    case fkDouble:
        if (!(AllowEmpty && FeatVal.isEmpty()) && !IsFeatDouble(FeatVal))
            refuse("floating point number");
        break;
    case fkTriState:
        if (!IsTriStateText(FeatVal))
            refuse("tri-state value");
        break;
    case fkString:
        break;
    }
}

QString TFeatureMatrix::DefaultValue(int fix) const {
    const TFeatKind kind = KindOf(fix);
    return kind == fkInteger || kind == fkDouble ? QStringLiteral("0") : QString();
}

QString TFeatureMatrix::GetFeatValStr(int fix, int obj) const {
    if (!Inside(fix, obj))
        return {};
    if (KindOf(fix) == fkUndefined)
        Fail(QStringLiteral("feature %1 is undefined").arg(fix));
    return Cell(fix, obj);
}

void TFeatureMatrix::SetFeatValStr(int fix, int obj, const QString& FeatVal) {
    if (!Inside(fix, obj))
        return;
    CheckValue(fix, FeatVal, /*AllowEmpty=*/true);
    Cell(fix, obj) = FeatVal;
    Changed();
}

std::int64_t TFeatureMatrix::GetFeatValInt(int fix, int obj) const {
    if (!Inside(fix, obj))
        return 0;
    const QString& text = Cell(fix, obj);
    if (!IsValidDecInt(text))
        Fail(QStringLiteral("feature is not an integer"));
    // 64 bits, so that every value SetFeatValint stores reads back.
    return StrToInt64(text);
}

void TFeatureMatrix::SetFeatValint(int fix, int obj, std::int64_t FeatVal) {
    if (!Inside(fix, obj))
        return;
    const TFeatKind kind = KindOf(fix);
    if (kind != fkInteger && kind != fkDouble && kind != fkString)
        Fail(QStringLiteral("feature is not of numeric or string type"));
    Cell(fix, obj) = QString::number(FeatVal);
    Changed();
}

double TFeatureMatrix::GetFeatValDouble(int fix, int obj) const {
    if (!Inside(fix, obj))
        return 0;
    const QString& text = Cell(fix, obj);
    if (!IsFeatDouble(text))
        Fail(QStringLiteral("feature is not a floating point number"));
    return StrToFloat(text);
}

void TFeatureMatrix::SetFeatValDouble(int fix, int obj, double FeatVal) {
    if (!Inside(fix, obj))
        return;
    const TFeatKind kind = KindOf(fix);
    if (kind != fkDouble && kind != fkString)
        Fail(QStringLiteral("feature is not a floating point or string type"));
    const QString text = FloatToStrExact(FeatVal);
    if (kind == fkDouble)
        CheckValue(fix, text, /*AllowEmpty=*/false);
    Cell(fix, obj) = text;
    Changed();
}

TTriState TFeatureMatrix::GetFeatValTriState(int fix, int obj) const {
    if (!Inside(fix, obj))
        return tsUndefined;
    const QString lower = AsciiLowerCopy(Cell(fix, obj));
    if (lower == u"true")
        return tsTrue;
    if (lower == u"false")
        return tsFalse;
    if (!lower.isEmpty())
        Fail(QStringLiteral("feature is not a tri-state value"));
    return tsUndefined;
}

void TFeatureMatrix::SetFeatValTriState(int fix, int obj, TTriState FeatVal) {
    if (!Inside(fix, obj))
        return;
    const TFeatKind kind = KindOf(fix);
    if (kind != fkTriState && kind != fkString)
        Fail(QStringLiteral("feature is not a tri-state or string type"));
    Cell(fix, obj) = TriStateToStr(FeatVal, 0);
    Changed();
}

void TFeatureMatrix::FillFeature(int fix, const QString& FeatVal) {
    std::fill(FFeatVals[fix - 1].begin(), FFeatVals[fix - 1].end(), FeatVal);
    Changed();
}

bool TFeatureMatrix::FillableAs(int fix, TFeatKind Kind, const char* Refusal) const {
    if (fix < 1 || fix > FNFeats)
        return false;
    if (KindOf(fix) != Kind)
        Fail(QStringLiteral("feature %1 %2").arg(fix).arg(QLatin1String(Refusal)));
    return true;
}

bool TFeatureMatrix::Fill(int fix, const QString& FeatVal) {
    if (fix < 1 || fix > FNFeats)
        return false;
    CheckValue(fix, FeatVal, /*AllowEmpty=*/false);
    FillFeature(fix, FeatVal);
    return true;
}

bool TFeatureMatrix::Fill(int fix, std::int64_t FeatVal) {
    if (!FillableAs(fix, fkInteger, "is not an integer number"))
        return false;
    FillFeature(fix, QString::number(FeatVal));
    return true;
}

bool TFeatureMatrix::Fill(int fix, double FeatVal) {
    if (!FillableAs(fix, fkDouble, "is not floating point number"))
        return false;
    const QString text = FloatToStrExact(FeatVal);
    CheckValue(fix, text, /*AllowEmpty=*/false);
    FillFeature(fix, text);
    return true;
}

bool TFeatureMatrix::Fill(int fix, TTriState FeatVal) {
    if (!FillableAs(fix, fkTriState, "is not a tri-state value"))
        return false;
    FillFeature(fix, TriStateToStr(FeatVal, 0));
    return true;
}

int TFeatureMatrix::FindFeatName(const QString& Name) const {
    for (int i = 1; i <= FNFeats; ++i)
        if (AsciiEqualIgnoreCase(FFeatProps[i - 1].FeatName, Name))
            return i;
    return -1;
}

int TFeatureMatrix::FindFeatNum(int Num) const {
    for (int i = 1; i <= FNFeats; ++i)
        if (FFeatProps[i - 1].FeatNum == Num)
            return i;
    return -1;
}

// ===========================================================================
// Objects and features

void TFeatureMatrix::ResetToDefault() {
    for (int obj = 1; obj <= FNObjs; ++obj)
        ClearObject(obj);
}

void TFeatureMatrix::ClearObject(int obj) {
    if (obj < 1 || obj > FNObjs)
        return;
    for (int fix = 1; fix <= FNFeats; ++fix)
        Cell(fix, obj) = DefaultValue(fix);
    Changed();
}

void TFeatureMatrix::ClearFeature(int feat) {
    if (feat < 1 || feat > FNFeats)
        return;
    std::fill(FFeatVals[feat - 1].begin(), FFeatVals[feat - 1].end(), DefaultValue(feat));
    Changed();
}

void TFeatureMatrix::CopyObject(int Source, int Target) {
    if (Source < 1 || Source > FNObjs || Target < 1 || Target > FNObjs)
        return;
    for (int fix = 1; fix <= FNFeats; ++fix)
        Cell(fix, Target) = Cell(fix, Source);
    Changed();
}

void TFeatureMatrix::InsertObject(int obj) {
    if (obj < 1 || obj > FNObjs)
        return;
    for (auto& values : FFeatVals)
        values.insert(values.begin() + (obj - 1), QString());
    ++FNObjs;
    ClearObject(obj);
}

void TFeatureMatrix::RemoveObject(int obj) {
    if (obj < 1 || obj > FNObjs)
        return;
    for (auto& values : FFeatVals)
        values.erase(values.begin() + (obj - 1));
    --FNObjs;
    Changed();
}

void TFeatureMatrix::InsertFeature(int feat) {
    if (feat < 1 || feat > FNFeats + 1)
        return;
    TFeatProps cleared;
    ClearFeatProps(cleared);
    FFeatProps.insert(FFeatProps.begin() + (feat - 1), cleared);
    FFeatVals.insert(FFeatVals.begin() + (feat - 1),
                     std::vector<QString>(static_cast<std::size_t>(FNObjs)));
    ++FNFeats;
    Changed();
}

// ===========================================================================
// The feature file

void TFeatureMatrix::SaveToOpenFile(TTextFile& F) const {
    F.WriteLn(QStringLiteral("#featdef %1 1").arg(FNFeats));
    for (int i = 1; i <= FNFeats; ++i) {
        const TFeatProps& p = FFeatProps[i - 1];
        const auto line = [&](const char* key, const QString& value) {
            F.WriteLn(QStringLiteral("%1 %2 %3").arg(i).arg(QLatin1String(key), value));
        };
        line("fplFeatNum", QString::number(p.FeatNum));
        line("fplFeatName", p.FeatName);
        line("fplFeatKind", FeatKindNames[p.FeatKind]);
        line("fplComment", p.Comment);
        line("fplPresets", p.PresetValues);
        line("fplSorted", BoolToStr(p.Sorted, 0));
    }
    F.WriteLn(QStringLiteral("#featvals %1 %2").arg(FNFeats).arg(FNObjs));
    for (int o = 1; o <= FNObjs; ++o)
        for (int f = 1; f <= FNFeats; ++f)
            if (const QString& value = Cell(f, o); !value.isEmpty())
                F.WriteLn(QStringLiteral("%1 %2 %3").arg(f).arg(o).arg(value));
    F.WriteLn(QStringLiteral("#featend"));
}

void TFeatureMatrix::Save(const QString& FName) const {
    WriteTextFileReplacing(FName, [this](TTextFile& F) { SaveToOpenFile(F); });
}

namespace {

// A count that the file cannot describe: the reading fails with status -2.
struct TCountRefused {};

// What the counts of a feature file may announce, so that no count makes the
// reader allocate beyond its input. Every described feature needs its six
// lines: up to 1,024 features whatever the file's length, otherwise no more
// than the file has bytes. Empty values are not written, so a short file can
// stand for a large table: up to 1,048,576 cells whatever its length, and 64
// cells per byte beyond that.
constexpr long long FreeCells = 1LL << 20;
constexpr long long CellsPerByte = 64;

void CheckCounts(long long NFeats, long long NObjs, long long FileBytes) {
    if (NFeats < 0 || NObjs < 0 || NFeats > std::max(FileBytes, 1024LL) ||
        NObjs > std::max(FileBytes * CellsPerByte, FreeCells))
        throw TCountRefused{};
    if (NFeats * NObjs > std::max(FileBytes * CellsPerByte, FreeCells))
        throw TCountRefused{};
}

// Splits a text at its first blank; the rest is trimmed. Without a blank the
// rest is empty.
std::pair<QString, QString> SplitAtBlank(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {text, {}};
    return {text.left(blank), StripLTBlanks(text.mid(blank + 1))};
}

TFeatKind KindOfName(const QString& name) {
    for (int k = fkUndefined; k <= fkTriState; ++k)
        if (AsciiEqualIgnoreCase(FeatKindNames[k], name))
            return static_cast<TFeatKind>(k);
    return fkUndefined;
}

} // namespace

int TFeatureMatrix::LoadFromOpenFile(TTextFile& F) {
    Clear();
    int status = -1;
    const long long fileBytes = std::max<qint64>(QFileInfo(F.FileName()).size(), 0);
    try {
        bool valuesEnded = false;
        while (!valuesEnded && !F.Eof()) {
            const QString line = F.ReadLn();
            if (!line.startsWith(u'#'))
                continue;
            const qsizetype blank = line.indexOf(u' ');
            if (blank < 0)
                continue;
            const QString keyword = line.mid(1, blank - 1);
            const QString rest = StripLTBlanks(line.mid(blank + 1));
            if (AsciiEqualIgnoreCase(keyword, u"featdef")) {
                status = 0;
                int pos = 1;
                const int count = ScanDecimal(rest, pos);
                const int format = ScanDecimal(rest, pos);
                CheckCounts(count, FNObjs, fileBytes);
                ResizeTables(count, FNObjs);
                std::fill(FFeatProps.begin(), FFeatProps.end(), TFeatProps{});
                if (format != 1)
                    continue;
                for (long long n = 0; n < 6LL * count; ++n) {
                    const int fix = F.ReadInteger();
                    const auto [key, value] = SplitAtBlank(StripLTBlanks(F.ReadLn()));
                    if (fix < 1 || fix > FNFeats)
                        continue;
                    TFeatProps& p = FFeatProps[fix - 1];
                    // Names and comments beyond their limit are cut; a cut that ends in a blank
                    // loses that blank too, which the save could not keep.
                    if (AsciiEqualIgnoreCase(key, u"fplFeatNum"))
                        p.FeatNum = StrToInt(value);
                    else if (AsciiEqualIgnoreCase(key, u"fplFeatName"))
                        p.FeatName = StripLTBlanks(value.left(MaxFeatNameLength));
                    else if (AsciiEqualIgnoreCase(key, u"fplFeatKind"))
                        p.FeatKind = KindOfName(value);
                    else if (AsciiEqualIgnoreCase(key, u"fplComment"))
                        p.Comment = StripLTBlanks(value.left(MaxCommentLength));
                    else if (AsciiEqualIgnoreCase(key, u"fplPresets"))
                        p.PresetValues = value;
                    else if (AsciiEqualIgnoreCase(key, u"fplSorted"))
                        p.Sorted = AsciiLowerCopy(value) == u"true";
                }
            } else if (AsciiEqualIgnoreCase(keyword, u"featvals")) {
                status = 0;
                const auto [first, second] = SplitAtBlank(rest);
                const int nFeats = StrToInt(first);
                const int nObjs = StrToInt(second);
                CheckCounts(nFeats, nObjs, fileBytes);
                ResizeTables(nFeats, 0);
                ResizeTables(nFeats, nObjs);
                while (!F.Eof()) {
                    const QString valueLine = F.ReadLn();
                    if (valueLine.isEmpty() || valueLine.startsWith(u'#'))
                        break;
                    int pos = 1;
                    const int f = ScanDecimal(valueLine, pos);
                    const int o = ScanDecimal(valueLine, pos);
                    if (Inside(f, o))
                        Cell(f, o) = StripLTBlanks(valueLine.mid(pos - 1));
                }
                valuesEnded = true;
            }
        }
    } catch (const TCountRefused&) {
        status = -2;
    } catch (const EConvertError&) {
        status = -2;
    } catch (const EInOutError&) {
        status = -2;
    }
    Changed();
    return status;
}

int TFeatureMatrix::Load(const QString& FName) {
    if (!FileExists(FName))
        return -1;
    TTextFile F(FName);
    F.Reset();
    const int status = LoadFromOpenFile(F);
    F.Close();
    switch (status) {
    case 0:
        return 0;
    case -1:
        return -2;
    default:
        return -3;
    }
}
