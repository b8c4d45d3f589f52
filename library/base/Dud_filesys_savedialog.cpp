// TUnivSaveDialog: the choice of a file to save to, with the forbidden-folder and overwrite
// questions that follow it.

#include "Dud_filesys.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "OsFiles.h"

namespace {

// The display names and masks of a filter attribute: pairs cut apart at '|', a trailing
// unpaired item ignored.
void SplitFilter(const QString& filter, QStringList& names, QStringList& masks) {
    TOpenStringArray items;
    const int count = Tokenize(filter, QStringLiteral("|"), items);
    for (int i = 0; i + 1 < count; i += 2) {
        names << items[i];
        masks << items[i + 1];
    }
}

} // namespace

TUnivSaveDialog::TUnivSaveDialog(QObject* AOwner) : TComponent(AOwner) {}

TUnivSaveDialog::~TUnivSaveDialog() = default;

void TUnivSaveDialog::Fail(const QString& Text) const {
    throw EDudFileSysError(ComponentMessage(Text));
}

bool TUnivSaveDialog::Execute() {
    bool result = false;
    bool done = false;
    while (!done) {
        TModalResult userAction = mrCancel;
        if (FUseStdDiag) {
            TSaveDialogRequest request;
            SplitFilter(ExtractParamAsString(QStringLiteral("filter")), request.FilterNames,
                        request.FilterMasks);
            const QString ext = ExtractParamAsString(QStringLiteral("ext"));
            request.Title = ExtractParamAsString(QStringLiteral("caption"));
            request.InitialDir = ExtractParamAsString(QStringLiteral("initialdir"));
            request.FilterIndex = FFilterIndex;
            request.FileName = FFileName;
            request.OnTypeChange = [this](int index, const QString& typed) {
                return SaveDiagTypeChange(index, typed);
            };
            const TSaveDialogResult chosen = Dialogs().SaveFile(request);
            if (chosen.Accepted)
                userAction = mrOk;
            else if (chosen.ErrorCode != 0)
                Fail(QStringLiteral("Error in standard dialog (errnum = $") +
                     Hex(chosen.ErrorCode, 4) + QStringLiteral(")."));
            FFileName = chosen.FileName;
            FFilterIndex = chosen.FilterIndex;
            if (!ext.isEmpty())
                FFileName = StripExtension(FFileName) + u'.' + ext;
        } else {
            if (!OnFileSelect)
                Fail(QStringLiteral("File select dialog is not assigned"));
            OnFileSelect(this, FParams, userAction, FFileName);
        }
        if (userAction != mrOk)
            return false;
        const QString dir = FFileName.left(FFileName.size() - StripPath(FFileName).size());
        if (!IsForbiddenDir(dir)) {
            result = OverwriteCheck(done);
            continue;
        }
        TModalResult reply = mrYes;
        if (OnForbiddenDir)
            OnForbiddenDir(this, dir, reply);
        if (reply == mrCancel)
            return false;
        if (reply == mrYes)
            result = OverwriteCheck(done);
    }
    return result;
}

bool TUnivSaveDialog::OverwriteCheck(bool& Done) {
    bool exists = false;
    if (FUseStdDiag)
        exists = FileExists(FFileName);
    else if (OnFileCheck)
        OnFileCheck(this, FFileName, exists);
    if (!exists) {
        Done = true;
        return true;
    }
    if (!OnOverwrite)
        Fail(QStringLiteral("Overwrite dialog is not assigned"));
    TModalResult reply = mrNo;
    OnOverwrite(this, FFileName, reply);
    switch (reply) {
    case mrCancel:
        Done = true;
        return false;
    case mrYes:
        Done = true;
        return true;
    case mrNo:
        return false;
    default:
        Fail(QStringLiteral("Invalid reply argument from overwrite dialog"));
    }
}

bool TUnivSaveDialog::IsForbiddenDir(const QString& Path) const {
    if (Path.isEmpty() || FForbiddenDir.isEmpty())
        return false;
    return dud_stringl::AsciiLowerCopy(Path).startsWith(dud_stringl::AsciiLowerCopy(FForbiddenDir));
}

QString TUnivSaveDialog::ExtractParamAsString(const QString& ParName) const {
    return ScanForXMLAttrib(FParams, ParName);
}

QString TUnivSaveDialog::RequiredParam(const QString& ParName) const {
    const QString value = ExtractParamAsString(ParName);
    if (value.isEmpty())
        Fail(ParName + QStringLiteral(" is not specified in property Parameters"));
    return value;
}

int TUnivSaveDialog::ExtractParamAsInt(const QString& ParName) const {
    int position = 1;
    return ScanDecimal(RequiredParam(ParName), position);
}

double TUnivSaveDialog::ExtractParamAsDouble(const QString& ParName) const {
    int position = 1;
    return ScanFPNum(RequiredParam(ParName), true, 3, position);
}

QString TUnivSaveDialog::SaveDiagTypeChange(int NewFilterIndex, const QString& TypedName) const {
    QStringList names, masks;
    SplitFilter(ExtractParamAsString(QStringLiteral("filter")), names, masks);
    if (NewFilterIndex < 1 || NewFilterIndex > masks.size())
        return TypedName;
    const QString ext = masks[NewFilterIndex - 1].mid(1);
    if (ext == u".*")
        return TypedName;
    const QString name = StripPath(TypedName.isEmpty() ? FFileName : TypedName);
    if (name.isEmpty())
        return TypedName;
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.left(dot)) + ext;
}
