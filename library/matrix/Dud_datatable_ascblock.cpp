// TDataTable::ReadFromASC: an ASC table read into a block of the table (from
// a named file, a stream or the clipboard), the table keeping its size.

#include "Dud_datatable.h"
#include "Dud_datatable_asc_detail.h"

#include "GraphicsClipboard.h"
#include "OsFiles.h"

#include <QIODevice>
#include <QScopeGuard>

using namespace dud_detail;

int TDataTable::ReadASCBlock(TAscSource& Source, const TAscHeader& Header, long long PosX,
                             long long PosY, bool ReplaceIDs, bool SkipNameLineRest) {
    // Positions are counted in 64 bits: PosX + NrCols may pass the int range.
    const auto col = [&](long long j) { return PosX + j - 1; };
    const auto inCols = [this](long long c) { return c >= 1 && c <= FNrOfCols; };
    const auto inRows = [this](long long r) { return r >= 1 && r <= FNrOfRows; };

    if (Header.ColNames) {
        for (int j = 1; j <= Header.NrCols; ++j) {
            if (Source.AtEnd()) {
                // The names still to come read as empty ones.
                const long long last = std::min<long long>(col(Header.NrCols), FNrOfCols);
                for (long long c = std::max(col(j), 1LL); ReplaceIDs && c <= last; ++c)
                    FColName[static_cast<size_t>(c - 1)].Clear();
                break;
            }
            const QString name = Source.ReadName(FVNState, FVNName);
            if (ReplaceIDs && inCols(col(j)))
                FColName[static_cast<size_t>(col(j) - 1)].Assign(name);
        }
        if (SkipNameLineRest)
            Source.SkipLine();
    }

    int result = 0;
    for (int i = 1; i <= Header.NrRows && result == 0; ++i) {
        const long long t = PosY + i - 1;
        if (Header.RowAttributes) {
            double attribute = 0;
            if (!Source.ReadReal(attribute)) {
                result = -5;
                break;
            }
            if (ReplaceIDs && inRows(t))
                FRowAtt[static_cast<size_t>(t - 1)] = AscAttribute(attribute);
        }
        if (Header.RowNames) {
            const QString name = Source.ReadName(FVNState, FVNName);
            if (ReplaceIDs && inRows(t))
                FRowName[static_cast<size_t>(t - 1)].Assign(name);
        }
        for (int j = 1; j <= Header.NrCols; ++j) {
            double value = 0;
            const TAscCell cell = ReadAscCell(Source, value);
            if (cell == TAscCell::Bad) {
                result = -6;
                break;
            }
            // "NAN" and "###" leave the cell as it is; states never change.
            if ((cell == TAscCell::Number || cell == TAscCell::Imputed) && inRows(t) &&
                inCols(col(j)))
                NumericData->SetVal(static_cast<int>(col(j)), static_cast<int>(t), value);
        }
    }

    if (ReplaceIDs) {
        for (long long c = std::max(PosX, 1LL);
             c <= std::min<long long>(col(Header.NrCols), FNrOfCols); ++c)
            SetMScaleType(static_cast<int>(c), stInterval);
        if (Header.NominalVars)
            ReadAscDefinitions(Source, [&](const TAscDefinition& def) {
                const long long c = col(def.Column);
                if (!inCols(c))
                    return;
                const int column = static_cast<int>(c);
                SetMScaleType(column, AscLevel(def.Level));
                ForEachAscID(def.Items,
                             [&](int k, const QString& id) { SetNominalID(column, k, id); });
            });
    }
    return result;
}

namespace {

// Runs Read with NumericData's change hook silent (given back also when an
// exception ends it), then fires the table's five change events.
template <class TRead> int BlockRead(TDataTable& Table, TRead&& Read) {
    int result = 0;
    {
        TNotifyEvent hook = std::exchange(Table.NumericData->OnChange, nullptr);
        const auto restore = qScopeGuard([&] { Table.NumericData->OnChange = std::move(hook); });
        result = Read();
    }
    Table.ChangedData();
    Table.ChangedCellStates();
    Table.ChangedAttrib();
    Table.ChangedNames();
    Table.ChangedSetup();
    return result;
}

} // namespace

int TDataTable::ReadFromASC(const QString& FName, int PosX, int PosY, bool ReplaceIDs) {
    if (!FileExists(FName))
        return -8;
    return BlockRead(*this, [&] {
        TAscHeader header;
        const int result = ReadAscHeader(FName, header);
        if (result != 0)
            return result;
        return ReadAscFileBody(FName, [&](TAscSource& source) {
            return ReadASCBlock(source, header, PosX, PosY, ReplaceIDs, false);
        });
    });
}

int TDataTable::ReadFromASC(QIODevice* InStream, int PosX, int PosY, bool ReplaceIDs) {
    if (InStream == nullptr)
        return 0;
    return BlockRead(*this, [&] {
        TAscHeader header;
        const int result = ReadAscHeader(*InStream, header);
        if (result != 0)
            return result;
        TAscStreamSource source(*InStream);
        return ReadASCBlock(source, header, PosX, PosY, ReplaceIDs, true);
    });
}

int TDataTable::ReadFromASC(TClipboard* ClipBd, int PosX, int PosY, bool ReplaceIDs) {
    return ReadClipboardText(
        ClipBd, [&](QIODevice& stream) { return ReadFromASC(&stream, PosX, PosY, ReplaceIDs); });
}
