#pragma once
// Dud_datatable: TDataTable, the library's table of observations. Every cell
// holds a number and a state byte; every column has a name, an attribute, a
// measurement level and up to 150 nominal IDs (the category labels of a
// nominal or ordinal variable); every row has a name and an attribute; the
// table carries a free comment. The numbers live in the TMatrix NumericData,
// everything else in the table's own arrays, which always match its size.
// Indices start at 1; reads outside the table give 0, empty or false, writes
// outside it do nothing.
//
// A nominal cell stores, as its number, the ordinal (1..150) of its ID in the
// column's ID list.
//
// Implementation by concern:
//   Dud_datatable_core.cpp     construction, size, cells, states, names,
//                              attributes, levels, comment, events, checksums
//   Dud_datatable_nominal.cpp  nominal IDs
//   Dud_datatable_matrix.cpp   the NumericData hooks: sort exchanges and a
//                              matrix handed in by the caller
//   Dud_datatable_edit.cpp     insert, remove, exchange, mirror, copies,
//                              lookup by name, Serialize
//   Dud_datatable_sort.cpp     sorts through NumericData and the table's own
//                              sorts by names and attributes
//   Dud_datatable_stats.cpp    statistics over ranges of cells, covariance,
//                              transformations, attribute statistics
//   Dud_datatable_csv.cpp      CSV import and export
//   Dud_datatable_asc.cpp      ASC export and import
//   Dud_datatable_ascblock.cpp ASC reading into a block of the table
//   Dud_datatable_xml.cpp      the XML element "datatable"

#include "Dud_base.h"
#include "Dud_matrix.h"
#include "Dud_stringl.h"
#include "Dud_vector.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Measurement level of a column.
enum TMScaleType : std::uint8_t { stUnknown, stNominal, stOrdinal, stInterval, stRatio };

// "Unknown", "Nominal", "Ordinal", "Interval", "Ratio", indexed by TMScaleType.
extern const QString MScaleTypeNames[stRatio + 1];

constexpr int MaxNominalIDs = 150;   // IDs per column
constexpr int NominalIDLength = 10;  // characters of an ID
constexpr int DTNameLength = 50;     // characters of a column or row name
constexpr int MaxCSVColumns = 65536; // columns ImportFromCSV accepts
// The cells ImportFromCSV makes from any file (about 38 MB of values and
// states); beyond them no more cells than the file has bytes.
constexpr qint64 CSVCellAllowance = 4194304;

// Bits of the cell state byte.
enum : std::uint8_t {
    csNoNumber = 1, // the cell holds no valid number
    csEmpty = 2,    // the cell is empty
    csImputed = 32, // the value was imputed
    csMark1 = 64,   // the two markings
    csMark2 = 128,
};

// A text of at most N one-byte characters, kept in place: the table's names
// (TDTNameStr) and nominal IDs (TNominalIDStr). Text from a caller is stored
// in the 8-bit code page (Latin-1; a character above U+00FF becomes '?') and
// cut to its first N characters without error.
template <int N> class TShortString {
public:
    TShortString() = default;
    explicit TShortString(QStringView text) { Assign(text); }

    void Assign(QStringView text) {
        FLen = static_cast<std::uint8_t>(std::min<qsizetype>(text.size(), N));
        for (int i = 0; i < FLen; ++i) {
            const char16_t c = text[i].unicode();
            FChars[i] = c <= 0xFF ? static_cast<char>(c) : '?';
        }
    }
    // From one-byte characters (cut to N). The bytes go in fixed-size moves,
    // overlapping at the end: a memcpy of a variable few bytes costs more than
    // the bytes (the import stores an ID or a name per field and per row).
    void Assign(const char* chars, qsizetype count) {
        const int n = static_cast<int>(std::min<qsizetype>(count, N));
        FLen = static_cast<std::uint8_t>(n);
        if (n >= 8) {
            for (int i = 0; i + 8 < n; i += 8)
                std::memcpy(FChars + i, chars + i, 8);
            std::memcpy(FChars + n - 8, chars + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(FChars, chars, 4);
            std::memcpy(FChars + n - 4, chars + n - 4, 4);
        } else {
            for (int i = 0; i < n; ++i)
                FChars[i] = chars[i];
        }
    }
    void Clear() { FLen = 0; }

    bool IsEmpty() const { return FLen == 0; }
    int Length() const { return FLen; }
    const char* Data() const { return FChars; }
    std::uint8_t Byte(int i) const { return static_cast<std::uint8_t>(FChars[i]); }
    QString ToString() const { return QString::fromLatin1(FChars, FLen); }

    friend bool operator==(const TShortString& a, const TShortString& b) {
        return a.FLen == b.FLen && std::memcmp(a.FChars, b.FChars, a.FLen) == 0;
    }

private:
    std::uint8_t FLen = 0;
    char FChars[N] = {};
};

using TNominalIDStr = TShortString<NominalIDLength>;
using TDTNameStr = TShortString<DTNameLength>;

// Level and nominal IDs of a column. Slots are numbered 1..150; a slot is
// free when its ID is empty. The IDs are kept together with their A-Z-folded
// keys, so a lookup compares two integers per slot.
class TVTypeSpec {
public:
    TMScaleType MScaleType = stInterval;

    const TNominalIDStr& ID(int slot) const;
    void SetID(int slot, const TNominalIDStr& id);
    void ClearIDs();
    // The first slot whose ID equals id (after folding A-Z when ignoreCase);
    // 0 when none does or id is empty.
    int Find(const TNominalIDStr& id, bool ignoreCase) const;
    // The first free slot, 0 when all 150 hold IDs.
    int FirstFreeSlot() const;

private:
    struct TKey {
        std::uint64_t Low = 0;  // folded characters 1..8
        std::uint32_t High = 0; // folded characters 9..10 and the length
        bool operator==(const TKey&) const = default;
    };
    static TKey FoldedKey(const TNominalIDStr& id);

    // The 150 slots, allocated only once a column gets an ID (a wide table
    // of numbers would otherwise carry 4 KB of empty slots per column).
    struct TSlots {
        std::array<TNominalIDStr, MaxNominalIDs> IDs{};
        std::array<TKey, MaxNominalIDs> Keys{};
        // A bit per hash of the keys ever stored: a clear bit tells at once
        // that no slot holds a key (most new IDs of a long column).
        std::array<std::uint64_t, 64> Seen{};
    };
    static unsigned SeenBit(const TKey& key) {
        const std::uint64_t h = (key.Low ^ (std::uint64_t{key.High} << 21)) * 0x9E3779B97F4A7C15ull;
        return static_cast<unsigned>(h >> 52); // 12 bits: 0..4095
    }
    struct TSlotsPtr {
        std::unique_ptr<TSlots> P;
        TSlotsPtr() = default;
        TSlotsPtr(const TSlotsPtr& o) : P(o.P ? std::make_unique<TSlots>(*o.P) : nullptr) {}
        TSlotsPtr(TSlotsPtr&&) noexcept = default;
        TSlotsPtr& operator=(const TSlotsPtr& o) {
            if (this != &o)
                P = o.P ? std::make_unique<TSlots>(*o.P) : nullptr;
            return *this;
        }
        TSlotsPtr& operator=(TSlotsPtr&&) noexcept = default;
    };
    TSlotsPtr FSlots;
    int FUsed = 0; // slots holding an ID
};

class TClipboard;
namespace dud_detail {
class TAscSource;
struct TAscHeader;
class TDTXmlSource;
} // namespace dud_detail

// The tags of the XML element "datatable", in the order of the reader's tag
// list; xmlInvalid is any other tag and the end of the data.
enum class TDTxmlTags : std::uint8_t {
    xmlDataTableId,    // "datatable"
    xmlDataTableEndId, // "/datatable"
    xmlComment,        // "comment"
    xmlSize,           // "size"
    xmlColNames,       // "colnames"
    xmlRowNames,       // "rownames"
    xmlColAttrib,      // "colattrib"
    xmlRowAttrib,      // "rowattrib"
    xmlColId,          // "col"
    xmlRowId,          // "row"
    xmlDataCells,      // "datacells"
    xmlCellID,         // "cell"
    xmlVarType,        // "vardef"
    xmlVarIdentifier,  // "idf"
    xmlInvalid         // "invalid"
};

using TDataTableResizeEvent =
    std::function<void(TObject* Sender, int OldColumns, int OldRows, int NewColumns, int NewRows)>;

class TDataTable : public TComponent {
    Q_OBJECT
public:
    // A 1 x 1 table: value 0, state 0, names "C-1" and "R-1", attributes 0,
    // level stInterval without IDs, empty comment, a matrix of its own.
    // Raises EDudDataTableError "failed to initialize (out of memory)".
    explicit TDataTable(QObject* AOwner = nullptr);
    // Frees NumericData when it is the table's own; a matrix handed in by the
    // caller only loses the table's hooks (when it still exists).
    ~TDataTable() override;

    // The cells' numbers, NrOfColumns x NrOfRows. Its OnChange fires the
    // table's OnChange (DataHasChanged) and its OnSortExchange carries the
    // cell states along (ExchangeDuringSort).
    TMatrix* NumericData = nullptr;

    // --- Events --------------------------------------------------------------

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;
    TNotifyEvent OnChangeNames;
    TNotifyEvent OnChangeCellState;
    TNotifyEvent OnChangeAttrib;
    TOnPercentDoneEvent OnPercentDone;
    TDataTableResizeEvent OnResize;
    TSortExchgEvent OnSortExchange;

    // Fire the matching event with the table as sender when a handler is set.
    void ChangedData();
    void ChangedSetup();
    void ChangedNames();
    void ChangedAttrib();
    void ChangedCellStates();
    // NumericData's OnChange handler: fires the table's OnChange.
    void DataHasChanged(TObject* Sender);
    // Fires OnPercentDone with the table as sender.
    void PercDone(TObject* Sender, int PercentDone);

    // --- Size ------------------------------------------------------------------

    int NrOfColumns() const { return FNrOfCols; }
    int NrOfRows() const { return FNrOfRows; }
    void SetNrCols(int Nc);
    void SetNrRows(int Nr);
    void SetNrOfColumns(int Nc) { SetNrCols(Nc); }
    void SetNrOfRows(int Nr) { SetNrRows(Nr); }
    // Sets the size (at least 1 x 1), keeping what lies inside both sizes; new
    // cells are 0 with state 0, new columns are named "C-k" with level
    // stInterval and no IDs, new rows "R-k", attributes 0. Fires only
    // OnResize, and only when the size changed. Raises EDudDataTableError
    // "not enough memory on heap" and keeps the old size when memory runs out.
    void Resize(int NrCols, int NrRows);
    // Default names, states, attributes, levels and IDs, an empty comment and
    // all values 0; the size stays. Fires OnChange, OnChangeNames,
    // OnChangeAttrib, OnChangeCellState, OnChangeSetup.
    void Clear();

    // Validate a range in place: (0, 0) is the whole dimension; otherwise each
    // bound is clamped into 1..count and the two are swapped when reversed.
    void MakeValidColRange(int& LowCol, int& HighCol) const;
    void MakeValidRowRange(int& LowRow, int& HighRow) const;

    // --- Cells -------------------------------------------------------------------

    // The number; in a nominal or ordinal column rounded (halves to even).
    double Elem(int ACol, int ARow) const;
    // Stores the number through NumericData, then fires OnChange once more;
    // the state stays.
    void SetElem(int ACol, int ARow, double Value);
    // The ID of a nominal or ordinal cell: slot v of the column for a rounded
    // value v in 1..150 (possibly empty), otherwise v in decimal (cut to 10
    // characters); empty for other columns.
    QString ElemNominal(int ACol, int ARow) const;
    // Makes the cell's number the ordinal of Value in its column (found
    // ignoring A-Z case, or added in the first free slot; the level stays).
    // Raises EDudDataTableError "number of available nominal values exceeded"
    // when no slot is free. Fires OnChange twice. An empty Value does nothing.
    void SetElemNominal(int ACol, int ARow, const QString& Value);

    std::uint8_t CellState(int ACol, int ARow) const;
    // Fires OnChangeCellState when the byte changes.
    void SetCellState(int ACol, int ARow, std::uint8_t Value);
    bool IsNumber(int ACol, int ARow) const {
        return IsCell(ACol, ARow) && !(State(ACol, ARow) & 3);
    }
    bool IsEmpty(int ACol, int ARow) const {
        return IsCell(ACol, ARow) && (State(ACol, ARow) & csEmpty);
    }
    bool IsImputed(int ACol, int ARow) const {
        return IsCell(ACol, ARow) && (State(ACol, ARow) & csImputed);
    }
    // Set or clear the bit through SetCellState, then fire OnChange.
    void SetIsEmpty(int ACol, int ARow, bool Value);
    void SetIsImputed(int ACol, int ARow, bool Value);

    // --- Whole-table cell states (each fires OnChangeCellState unless said) ------

    void SetAllCellStates(std::uint8_t CellState);
    // Clears the markings 64 and 128.
    void UnmarkAllCells();
    void InvertCellStates(std::uint8_t StateMask);
    // Exchanges the markings 64 and 128 of every cell.
    void ExchangeMarkings();
    // Whether some cell of the row (column) has a state sharing a bit with
    // CellState; no event.
    bool IfRowHasCellState(int Row, std::uint8_t CellState) const;
    bool IfColHasCellState(int Col, std::uint8_t CellState) const;
    // Cells of the row (column) whose state shares a bit with StateMask; no event.
    int CountMarkedCellsInRow(int Row, std::uint8_t StateMask) const;
    int CountMarkedCellsInColumn(int Col, std::uint8_t StateMask) const;
    // Writes Value through NumericData into every cell whose state shares a
    // bit with StateMask; returns the number written and fires OnChange (not
    // OnChangeCellState) when it is above 0.
    int FillMarkedCells(double Value, std::uint8_t StateMask);
    // Copies all states of a table of the same size; false (and nothing
    // changes, no event) otherwise.
    bool CopyCellStatesFrom(const TDataTable* ExtTab);

    // --- Nominal IDs (Dud_datatable_nominal.cpp) ---------------------------------

    // The first slot of column Col whose ID equals ID (cut to 10 characters;
    // A-Z folded when IgnoreCase); 0 when there is none, the column is outside
    // the table or neither nominal nor ordinal, or ID is empty.
    int OrdinalOfNominalID(int Col, const QString& ID, bool IgnoreCase) const;
    // The ordinal of MScaleID in column Col (found ignoring A-Z case), or the
    // slot it is added to, which makes the column stNominal and fires
    // OnChangeSetup. 0 when the column is outside the table, all 150 slots are
    // taken or MScaleID is empty.
    int AddNominalID(int Col, const QString& MScaleID);
    // Empties all 150 slots of the column (the level stays); OnChangeSetup.
    void ClearNominalIDs(int Col);
    // Slot OrdVal of a nominal or ordinal column; empty otherwise.
    QString NominalID(int ColIx, int OrdVal) const;
    // An empty MScaleID empties the slot; another is stored only in a nominal
    // or ordinal column. OnChangeSetup fires for any slot inside the table.
    void SetNominalID(int ColIx, int OrdVal, const QString& MScaleID);
    // The columns of level stNominal or stOrdinal, ascending.
    TIntArray ListOfCategorialVars() const;

    // --- Names, attributes, levels, comment --------------------------------------

    QString ColName(int ColNr) const;
    QString RowName(int RowNr) const;
    // Store the name cut to 50 characters and fire OnChangeNames.
    void SetColName(int ColNr, const QString& HLine);
    void SetRowName(int RowNr, const QString& HLine);
    int MaxColNameLength() const;
    int MaxRowNameLength() const;

    int ColAttrib(int ColNr) const;
    int RowAttrib(int RowNr) const;
    // Store and fire OnChangeAttrib.
    void SetColAttrib(int ColNr, int Attrib);
    void SetRowAttrib(int RowNr, int Attrib);
    // Every row (column) gets Attrib; with Mask only the masked bits change:
    // new = (old and not Mask) or (Attrib and Mask). OnChangeAttrib once.
    void SetRowAttributes(int Attrib);
    void SetRowAttributes(int Attrib, std::uint32_t Mask);
    void SetColAttributes(int Attrib);
    void SetColAttributes(int Attrib, std::uint32_t Mask);

    TMScaleType MScaleType(int ColNr) const;
    // Stores the level (IDs and numbers stay) and fires OnChangeSetup.
    void SetMScaleType(int ColNr, TMScaleType MScaleType);
    // The highest level over the validated column range, at least stNominal;
    // the lowest, at most stRatio.
    TMScaleType FindHighestMLevel(int FirstCol, int LastCol) const;
    TMScaleType FindLowestMLevel(int FirstCol, int LastCol) const;

    const QString& Comment() const { return FComment; }
    // Stores the text without its characters below code 32; OnChangeSetup.
    void SetFComment(const QString& text);
    void SetComment(const QString& text) { SetFComment(text); }

    // --- Checksums -------------------------------------------------------------------

    // 64 upper-case hexadecimal digits: eight CRC-32 accumulators over the
    // comment, names, attributes, levels and IDs (or over the cell states).
    QString CRCofNamesAndAttributes() const;
    QString CRCofCellStates() const;

    // --- NumericData (Dud_datatable_matrix.cpp) ----------------------------------------

    // NumericData's OnSortExchange handler: carries the cell states (and, when
    // the last table sort asked for it, names, attributes and column types)
    // along with the cells the matrix exchanged, then fires OnSortExchange.
    void ExchangeDuringSort(TObject* Sender, std::uint8_t ExchgWhat, int index1, int index2,
                            int first, int last);
    // Makes the caller's matrix NumericData (the table never frees it). The
    // table takes its size; every column becomes stInterval. Nothing happens
    // for a null matrix or the present one. Should the caller free the matrix
    // while the table still uses it, the table goes on with a zeroed matrix of
    // its own.
    void AssignAnotherDataMatrix(TMatrix* NewDMat);

    // --- CSV exchange (Dud_datatable_csv.cpp) ------------------------------------------

    // Replaces the table's contents by a delimited text file: numbers become
    // values, empty fields empty cells (state 2), other text nominal IDs of
    // their column. csvUnknown picks the delimiter that occurs most often (';'
    // before ',' before ':' before tab on a tie; ';' when there is none).
    // IncludeColHeaders: line 1
    // names the columns; IncludeRowHeaders: field 1 of each line names its
    // row. UTF-8 and UTF-16 files with a byte-order mark are decoded. Returns
    // 0, or -1 when a text found its column's 150 IDs taken (the cell stays
    // 0). OnChange and OnChangeSetup stay silent while reading; the table grows
    // by 1000 rows at a time (OnResize); then OnChange, OnChangeCellState,
    // OnChangeAttrib, OnChangeNames and OnChangeSetup fire. Raises EInOutError
    // when the file cannot be opened (it is opened through the file gate,
    // RtlFileGate.h: a pipe or a device is refused) or read, or holds a line of
    // more than MaxLineBytes ("Line too long"), and EDudDataTableError "more
    // than 65536 columns in the CSV file" for a wider file, or naming the file
    // for one whose table would have more than CSVCellAllowance cells and more
    // than it has bytes (short lines below a wide one), leaving the table
    // empty (1 x 1).
    int ImportFromCSV(const QString& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                      bool IncludeRowHeaders);
    // Writes the table as delimited lines (csvUnknown writes commas): the
    // comment, the column names, then per row its name, its attribute and its
    // cells (numbers with Precision significant digits, nominal cells as their
    // IDs, "NAN" for no number, nothing for an empty cell). Texts holding the
    // delimiter or '"' are quoted, their quotes doubled. Returns the empty
    // text, or the error message when the file cannot be created (nothing is
    // written then). The file is replaced only when complete; a failing write
    // raises EInOutError.
    QString ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                        bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes,
                        bool IncludeComment);
    QString ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                        bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes);
    QString ExportAsCSV(const QString& FName, int Precision, TCSVDelimiters Delimiter,
                        bool IncludeColHeaders, bool IncludeRowHeaders);

    // --- ASC exchange (Dud_datatable_asc.cpp, Dud_datatable_ascblock.cpp) ---------
    //
    // An ASC table: the comment; the column count; the row count; the layout
    // words (row attributes, column names, row names, nominal variables); a
    // line of column names; per row its attribute, name and cells separated
    // by tabs; then, after "<VARTYPES>", a line "col Level <k=ID>..." per
    // column that is not stInterval, and "</VARTYPES>". Names are written
    // trimmed, between double quotes when they hold a blank, their quotes
    // doubled, "(.;#;.)" when empty. Cells: the number in 12 characters with
    // Precision decimals, "###" for an empty cell, "NAN" for no number.

    // Write the table as an ASC table. The two file forms put an imputed
    // cell's number between parentheses and replace the comment's line feeds
    // by blanks, also in the stored comment; the stream form writes imputed
    // cells plain and puts the comment's line ends out as blanks, leaving the
    // stored comment as it is. An empty comment is written as "Exported by
    // DUD DataTable component" (the named file adds ": " and FName). The
    // named file replaces an older one only when complete; the result is
    // empty, or the message of the error that kept the file from being
    // created (nothing is written then). A failing write raises EInOutError.
    QString ExportAsASC(const QString& FName, int Precision);
    QString ExportAsASC(TTextFile& F, int Precision);
    QString ExportAsASC(QIODevice* OutStream, int Precision);

    // Replace the table by the ASC table of the file, of the stream from its
    // position, or of the clipboard's text. Results: 0 read; -1 or -2 a
    // column or row count that cannot be read, is below 1 or exceeds what
    // the input can hold (-1 also when there are more columns than bytes
    // left); -3 a bad layout word; -5 a row attribute that is no number; -6 a
    // cell that is no number, "NAN", "###" or "(number)" (imputed, state 32);
    // -7 no text on the clipboard; -8 no such file (nothing happens). After a
    // bad header the table stays as it was; a failing row is kept with what
    // was read of it, the rows after it are dropped. NumericData becomes a new
    // matrix of the table's own (a matrix handed in by AssignAnotherDataMatrix
    // goes back to its owner unhooked). OnResize and OnChange stay silent
    // while reading; then OnChange, OnChangeCellState, OnChangeAttrib,
    // OnChangeNames and OnChangeSetup fire, then OnResize with the old and
    // new sizes. A file that cannot be read raises EInOutError (so does a
    // line, word or name of more than MaxLineBytes in a file: "Line too
    // long"), a bad number in a definition line EConvertError; the handlers
    // come back either way.
    int ImportASC(const QString& FName);
    int ImportASC(QIODevice* InStream);
    int ImportASC(TClipboard* ClipBd);

    // Read an ASC table into the block whose top-left cell is (PosX, PosY):
    // the cells' numbers land in the table where they fall inside it ("NAN",
    // "###" and cell states leave the cell as it is; "(number)" is the
    // number). With ReplaceIDs the block also takes the file's column and row
    // names, row attributes, and levels and IDs (the block's columns become
    // stInterval unless a definition line says otherwise). The size, comment
    // and cell states never change and OnResize never fires. Results as for
    // ImportASC; a failing row keeps what was read before it. At the end
    // OnChange, OnChangeCellState, OnChangeAttrib, OnChangeNames and
    // OnChangeSetup fire.
    int ReadFromASC(const QString& FName, int PosX, int PosY, bool ReplaceIDs);
    int ReadFromASC(QIODevice* InStream, int PosX, int PosY, bool ReplaceIDs);
    int ReadFromASC(TClipboard* ClipBd, int PosX, int PosY, bool ReplaceIDs);

    // --- XML element "datatable" (Dud_datatable_xml.cpp) -------------------------
    //
    // <datatable sig="DORAVadir" vers="1.0" id="ID">, the class comment, then
    // comment, size, colnames, rownames, colattrib, rowattrib, datacells
    // (cells that are not 0 or have a state; numbers in 12 characters with
    // Precision decimals), vardef / idf of every column when some column is
    // not stInterval, and </datatable>. Texts are written with &, < and >
    // (and " in attributes) as entities and read back decoded. Writing
    // replaces the comment's line feeds by blanks, also in the stored comment.

    //
    // A table whose element would be too short for its reader to believe its
    // size (more than 65,536 rows or columns, or 1,048,576 cells, with few
    // bytes written for them) raises EDudDataTableError in every writer,
    // before anything is written.
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, int Precision, const QString& DataID);
    // Replaces an older file only when complete; raises EInOutError.
    void SaveAsXMLFile(const QString& FName, int Precision, const QString& DataID);
    void WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, int Precision,
                          const QString& DataID);

    // Read the next element whose id equals DataID (ignoring A-Z case; an
    // empty DataID takes the first). Not found: false, the table unchanged.
    // Otherwise the element's parts are read into the table as they come
    // (the size through Resize, whose counts below 1 count as 1) until its
    // end tag (true) or a tag outside the list or the end of the data
    // (false, what was read stays); OnChange is silent meanwhile, then
    // OnChange, OnChangeSetup, OnChangeNames, OnChangeAttrib and
    // OnChangeCellState fire. OnPercentDone reports the position. A count
    // beyond 1024 that the rest of the input could not hold a byte each for
    // stops the reading like a stray tag. A bad number raises EConvertError.
    // ReadFromXMLString starts at StartAt (1-based) and moves it on.
    bool ReadFromXMLStream(QIODevice* InStream, const QString& DataID);
    bool ReadFromXMLString(const QString& InString, int& StartAt, const QString& DataID);
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    // ReadFromOpenXMLFile on the named file; every failure gives false.
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);
    // One tag of the element: 0 go on, 1 the end tag, -1 stop. Default is
    // the enclosing element's default text, Enclosing the enclosing tag (a
    // TDTxmlTags value) or, inside "vardef", its column.
    int ProcessXmlTag(TDTxmlTags Tag, const QString& Attributes, const QString& Contents,
                      const QString& Default, int Enclosing);

    // --- Editing (Dud_datatable_edit.cpp) ----------------------------------------

    // Insert an empty row (column) at ix, 1 <= ix <= count + 1: attribute 0,
    // empty name, numbers and states 0 (a column: level stInterval, no IDs).
    // Rows (columns) from ix on move one on, each item through its setter,
    // whose event fires; OnResize, then OnChangeSetup last. Other ix: nothing.
    void InsertRow(int ix);
    void InsertColumn(int ColNr);
    // Remove row (column) ix; nothing when ix is outside the table or it is
    // the last row (column). Events as for the inserts.
    void RemoveRow(int ix);
    void RemoveColumn(int ix);
    // Exchange everything belonging to two columns (rows); then OnChange,
    // OnChangeCellState, OnChangeAttrib, OnChangeNames, OnChangeSetup. Nothing
    // when an index is outside the table.
    void ExchangeColumns(int c1, int c2);
    void ExchangeRows(int r1, int r2);
    // Reverse the order of the columns (rows); the five events as above.
    void MirrorColumns();
    void MirrorRows();

    // Makes the table a copy of ExtTab (numbers of nominal and ordinal columns
    // rounded, IDs only of those columns). The change events stay silent
    // until OnChange, OnChangeCellState, OnChangeSetup, OnChangeNames,
    // OnChangeAttrib fire at the end, then OnResize (also for an equal size).
    void CopyContentsFrom(const TDataTable* ExtTab);
    // Copies the numbers and states of a block of ExtTab (corners clamped into
    // ExtTab, put in order) to DestCol, DestRow on; cells falling outside the
    // table are skipped. Then OnChange and OnChangeCellState.
    void CopyFrom(const TDataTable* ExtTab, int SourceColLo, int SourceRowLo, int SourceColHi,
                  int SourceRowHi, int DestCol, int DestRow);

    // The first column (row) whose name equals the text, both stripped of
    // leading and trailing blanks and compared ignoring A-Z case; 0 when none.
    int FindColIndex(const QString& ColID) const;
    int FindRowIndex(const QString& RowID) const;

    // Turns the table into one data column "(data)" of all cells, column by
    // column, preceded by "(column)" (the column as nominal "j:name") when
    // ColHeadsAsVar and by "(col. index)", "(row index)" when
    // IncludeColRowNumbers. Rows take the names and attributes of the rows
    // they came from. OnChange fires once at the end.
    void Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers);

    // --- Sorting (Dud_datatable_sort.cpp) ----------------------------------------

    // Comb sort of NumericData (TMatrix::SortRows / SortCols); the states of
    // the moved cells travel with them, and when IncludeHeaders names and
    // attributes (column types) too, then OnChangeNames and OnChangeAttrib.
    // IncludeHeaders stays in force for later sorts of NumericData itself.
    void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                  bool IncludeHeaders);
    void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                  bool IncludeHeaders);
    // Comb sorts of rows LowRow..HighRow (columns LowCol..HighCol) by name or
    // attribute, carrying names, attributes (column types), and the numbers
    // and states inside the other range. Each exchange fires OnSortExchange;
    // at the end OnChange and OnChangeNames (OnChangeAttrib). Names compare by
    // bytes, or ignoring A-Z case.
    void SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                      int HighRow);
    void SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    void SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    void SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                      int HighRow);
    void SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    void SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);

    // --- Statistics (Dud_datatable_stats.cpp) ---------------------------------------
    //
    // Over a validated range of cells, visited column by column. A numeric
    // cell is a number cell (state and 3 = 0) of an stInterval or stRatio
    // column; a cell marked by CellState is a numeric cell sharing one of the
    // bits 4..128 with it. NumData returns the number of cells used.

    int CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
    int CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
    int CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
    int CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
    double SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, int& NumData) const;
    double SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                            std::uint8_t CellState, int& NumData) const;
    // Mean (0 without cells) and variance (1 for fewer than 3 cells); returns
    // the count.
    int MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                          double& Variance) const;
    int MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                             std::uint8_t CellState, double& Mean, double& Variance) const;
    // Extremes and count; without cells 1.7e38 and -1.7e38 and count 0.
    // MinMaxOfMarkedCells takes marked number cells of every level;
    // MinMaxOfValidCells every number cell, nominal and ordinal ones rounded.
    int MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                         double& Maximum) const;
    int MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                            std::uint8_t CellState, double& Minimum, double& Maximum) const;
    int MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                           double& Maximum) const;
    // 0 when a cell is 0 or none is usable. Raises EDudMatrixError "negative
    // argument passed to GeometricMean" for a value below 0.
    double GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                   int& NumData) const;
    // 0 when no cell is usable. Raises EDudMatrixError "negative or zero
    // argument passed to HarmonicMean" for a value of 0 or below.
    double HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                  int& NumData) const;
    // Quartiles at the positions (n + 1) p of the sorted values, interpolated
    // and held to the ends; 0 without cells. Always true.
    bool QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1,
                             double& Q2, double& Q3, int& NumData) const;
    // The prob-th percentile (prob held to 0..100) at the position
    // (n - 1) prob / 100 of the sorted values, interpolated; 0 without cells.
    double PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                                int& NumData) const;
    double PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                                   std::uint8_t CellState, int& NumData) const;
    // Writes the stored numbers of the valid cells whose state shares a bit
    // with CellState (every valid cell for 255) into DestVect from element 1,
    // sized to their count (left at the range's size when there are none);
    // returns the count.
    int CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow, std::uint8_t CellState,
                          TVector* DestVect) const;

    // Whether the column holds exactly two different numbers (v1 the first
    // row's, v2 the other), states and levels ignored.
    bool CheckDichotomousColumn(int col, double& v1, double& v2) const;
    // Whether every number of the column equals the first row's.
    bool IsConstantColumn(int ColIx) const;

    // Standardise (mean-centre) the numeric cells of every stInterval or
    // stRatio column; the means and standard deviations go to the vectors
    // when given (elements beyond their size are dropped).
    void StandardizeNumCellColumns(TVector* Means, TVector* StdDevs);
    void MeanCenterNumCellColumns(TVector* Means);
    // The same over rows, applied to every valid cell of a row. Raise
    // EDudDataTableError when a column is nominal or ordinal.
    void StandardizeNumCellRows(TVector* Means, TVector* StdDevs);
    void MeanCenterNumCellRows(TVector* Means);

    // Mode 0 cross products, 1 covariances, 2 correlations, 3 squared
    // correlations, 4 mean squared differences of columns LoC..HiC over rows
    // LoR..HiR, each pair over the rows where both cells are valid, into the
    // first HiC - LoC + 1 columns and rows of CovarMat. False, writing
    // nothing, for a range outside the table or a too small CovarMat; false
    // when stopped by AbortMathProc.
    bool CalcCovar(TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode);

    // The number of distinct row (column) attributes.
    int RowAttribLevels() const;
    int ColAttribLevels() const;
    // The largest (smallest) attribute over a validated range and, in
    // Row / Col, the first index holding it.
    int MaxRowAttrib(int FirstRow, int LastRow, int& Row) const;
    int MinRowAttrib(int FirstRow, int LastRow, int& Row) const;
    int MaxColAttrib(int FirstCol, int LastCol, int& Col) const;
    int MinColAttrib(int FirstCol, int LastCol, int& Col) const;

private:
    bool IsCol(int c) const {
        return static_cast<unsigned>(c) - 1u < static_cast<unsigned>(FNrOfCols);
    }
    bool IsRow(int r) const {
        return static_cast<unsigned>(r) - 1u < static_cast<unsigned>(FNrOfRows);
    }
    bool IsCell(int c, int r) const { return IsCol(c) && IsRow(r); }
    std::uint8_t State(int c, int r) const { return FCState[c - 1][r - 1]; }
    std::uint8_t& State(int c, int r) { return FCState[c - 1][r - 1]; }
    bool IsCategorial(int c) const {
        return FVType[c - 1].MScaleType == stNominal || FVType[c - 1].MScaleType == stOrdinal;
    }
    // Applies op to every state byte.
    template <class Op> void ForEachState(Op op) {
        for (auto& column : FCState)
            for (std::uint8_t& s : column)
                op(s);
    }

    // Editing helpers (Dud_datatable_edit.cpp): a row (column) takes over
    // everything of another, or becomes empty, item by item through the
    // setters; the exchanges swap in place without events.
    void MoveRow(int from, int to);
    void EmptyRow(int r);
    void MoveColumn(int from, int to);
    void EmptyColumn(int c);
    void SwapColumns(int c1, int c2);
    void SwapRows(int r1, int r2);
    void FireExchangeEvents();
    // Sort helpers (Dud_datatable_sort.cpp): exchange two rows (columns) with
    // their numbers and states inside first..last, and report it.
    void SortExchangeRows(int r1, int r2, int first, int last);
    void SortExchangeColumns(int c1, int c2, int first, int last);
    // Move the states of a row block into FSortStates and back.
    void PackSortStates(int LowCol, int LowRow, int HighCol, int HighRow);
    void UnpackSortStates();
    // Bytes per row in FSortStates: the block's width rounded up to 8.
    size_t SortStatesPitch() const {
        return (static_cast<size_t>(FSortLastCol - FSortFirstCol) + 8) & ~size_t{7};
    }
    // Comb sort of the validated rows (columns) by compare(i - 1, j - 1), a
    // three-way comparison; false, doing nothing, for fewer than two.
    bool SortOwnRows(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                     const std::function<int(size_t, size_t)>& compare);
    bool SortOwnColumns(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                        const std::function<int(size_t, size_t)>& compare);
    // Statistics helpers (Dud_datatable_stats.cpp).
    bool IsNumericCol(int c) const {
        return FVType[static_cast<size_t>(c - 1)].MScaleType >= stInterval;
    }
    // Calls f(value, state) for every number cell of the validated range
    // whose column passes colOk, column by column.
    template <class ColOk, class F>
    void ForEachNumberCell(int LowCol, int LowRow, int HighCol, int HighRow, ColOk colOk,
                           F f) const;
    // Count, sum and sum of squares of the numeric cells (all) or of those
    // marked by CellState.
    void NumCellMoments(int LowCol, int LowRow, int HighCol, int HighRow, std::uint8_t CellState,
                        bool all, int& n, double& sum, double& squares) const;
    // Cells of the validated range whose state has one of the bits.
    int CountStateBits(int LowCol, int LowRow, int HighCol, int HighRow, std::uint8_t bits) const;
    // The values of the numeric cells (all) or of those marked by CellState.
    std::vector<double> MarkedValues(int LowCol, int LowRow, int HighCol, int HighRow,
                                     std::uint8_t CellState, bool all) const;
    double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                      std::uint8_t CellState, bool all, int& NumData) const;

    // Installs the table's hooks on NumericData (and watches a matrix handed
    // in for its destruction); Unhook takes them away.
    void HookMatrix();
    void UnhookMatrix();
    // Called when a matrix handed in is destroyed under the table.
    void ExternalMatrixDestroyed();
    // Makes room for Rows rows in NumericData and the row arrays (the CSV
    // reader grows the table block by block up to a row count it knows).
    void ReserveRows(int Rows);
    // The same for columns: room for Columns columns in NumericData and the
    // column arrays, so that the CSV reader's one-column growth costs no copy.
    void ReserveColumns(int Columns);
    // Sets the surviving cell, column 1 and row 1 of a 1 x 1 table to their
    // new-table contents, without events.
    void ResetFirstCell();
    // The reading part of ImportFromCSV (events already silenced); returns its
    // result. TCSVFieldStore stores the fields of one line.
    [[noreturn]] void RaiseTooManyCSVColumns() const;
    [[noreturn]] void RaiseTooManyCSVCells(const QString& FName, qint64 Columns, qint64 Rows) const;
    int ReadCSV(const QString& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                bool IncludeRowHeaders);
    class TCSVFieldStore;
    // Writes a whole file under a temporary name that replaces FName when
    // complete: the message of the error that keeps it from being created,
    // or empty; later write errors raise EInOutError naming FName.
    static QString WriteFileReplacing(const QString& FName,
                                      const std::function<void(TTextFile&)>& Write);
    // ASC helpers (Dud_datatable_asc.cpp, Dud_datatable_ascblock.cpp).
    void WriteASCLines(const std::function<void(const QString&)>& WriteLine,
                       const QString& FirstLine, int Precision, bool ImputedInParens) const;
    QString ASCCommentLine(const QString& DefaultText);
    int ImportASCBody(dud_detail::TAscSource& Source, const dud_detail::TAscHeader& Header);
    int ImportASCFrom(const std::function<int(dud_detail::TAscHeader&)>& ReadHeader,
                      const std::function<int(const dud_detail::TAscHeader&)>& ReadBody);
    void MakeNewASCTable(int NrCols, int NrRows);
    int ReadASCBlock(dud_detail::TAscSource& Source, const dud_detail::TAscHeader& Header,
                     long long PosX, long long PosY, bool ReplaceIDs, bool SkipNameLineRest);
    // XML helpers (Dud_datatable_xml.cpp).
    // Raises EDudDataTableError, naming the element and ending with
    // NotWritten, when the element that the writers would write is too short
    // for its size.
    void CheckXMLElementSize(int Precision, const QString& DataID, const QString& NotWritten);
    void WriteXMLLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                       int Precision, const QString& DataID);
    bool ReadXMLElement(dud_detail::TDTXmlSource& Source, const QString& DataID);
    // The tags inside a section, one per call: the tag's index in the tag
    // list, xmlInvalid at the section's end.
    using TXmlInnerTags = std::function<int(QString& Attributes, QString& Contents)>;
    // A section (names, attributes, cells, a column's level and IDs) whose
    // inner tags Inner gives: as ProcessXmlTag with the section's contents.
    void ProcessXmlSection(TDTxmlTags Tag, const QString& Attributes, const TXmlInnerTags& Inner);
    // Processes the inner tags that Accept lets through, with Default and
    // Enclosing, until one ends them.
    void ProcessInnerXmlTags(const TXmlInnerTags& Inner, const QString& Default, int Enclosing,
                             bool (*Accept)(TDTxmlTags));
    // AddNominalID for a text already in one-byte form.
    int AddNominalID(int Col, const TNominalIDStr& id);
    // A rounded cell number in decimal, as nominal cells without an ID show it.
    static QString OrdinalText(double v);

    QString FComment;
    TIntArray FRowAtt;                              // row attributes
    TIntArray FColAtt;                              // column attributes
    std::vector<TVTypeSpec> FVType;                 // level and IDs per column
    std::vector<std::vector<std::uint8_t>> FCState; // [column - 1][row - 1]
    std::vector<TDTNameStr> FColName;
    std::vector<TDTNameStr> FRowName;
    int FNrOfCols = 1;
    int FNrOfRows = 1;
    TQuotedStrState FVNState = vsStart; // quoted-name reader of the ASC readers
    QString FVNName;                    // name being assembled by that reader
    bool FSortIncludeHd = false;        // IncludeHeaders of the last SortRows / SortCols
    bool FExtMatAssigned = false;       // NumericData was handed in and is not ours to free
    // While a SortRows of the table runs without an OnSortExchange handler:
    // the states of the moved block (columns FSortFirstCol..FSortLastCol,
    // rows from FSortFirstRow) row by row, so that an exchange swaps a few
    // words rather than one byte in every column.
    std::vector<std::uint8_t> FSortStates;
    int FSortFirstCol = 0, FSortLastCol = 0, FSortFirstRow = 0;
    QPointer<TMatrix> FExtMat; // that matrix, while it exists
    QMetaObject::Connection FExtMatWatch;
    std::uint64_t FXmlBytesLeft = 0; // the XML reader's bound on counts
};
