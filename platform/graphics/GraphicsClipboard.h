#pragma once
// The clipboard: a replaceable process-wide service holding text, a bitmap or a metafile
// (as image/svg+xml). The desktop one is QClipboard; tests install a memory clipboard.

#include <QString>

#include <memory>

class QMimeData;
class TBitmap;
class TMetafile;

class TClipboard {
public:
    virtual ~TClipboard();

    QString AsText() const;
    void SetAsText(const QString& text);
    // Each replaces the clipboard's content.
    void Assign(const TBitmap& bitmap);
    void Assign(const TMetafile& metafile);

    bool HasText() const;
    bool HasBitmap() const;
    bool HasMetafile() const;
    // The bitmap on the clipboard into bitmap (empty when there is none).
    void GetBitmap(TBitmap& bitmap) const;
    // The metafile on the clipboard (its SVG document) into metafile; false when there is none.
    bool GetMetafile(TMetafile& metafile) const;

protected:
    virtual const QMimeData* Data() const = 0; // null when empty
    virtual void SetData(QMimeData* data) = 0; // takes ownership
};

// The desktop's clipboard.
class TSystemClipboard : public TClipboard {
protected:
    const QMimeData* Data() const override;
    void SetData(QMimeData* data) override;
};

// A clipboard in memory, seen by nobody else.
class TMemoryClipboard : public TClipboard {
public:
    TMemoryClipboard();
    ~TMemoryClipboard() override;

protected:
    const QMimeData* Data() const override;
    void SetData(QMimeData* data) override;

private:
    std::unique_ptr<QMimeData> FData;
};

// The process-wide clipboard (the desktop's until replaced).
TClipboard* Clipboard();
// Installs another clipboard and returns the previous one (null the first time).
std::unique_ptr<TClipboard> SetClipboard(std::unique_ptr<TClipboard> clipboard);
