// Dud_base: name tables, the CSV delimiter lookup, the progress hooks and the
// object bases.

#include "Dud_base.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// ---------------------------------------------------------------------------
// Object bases

QString TObject::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

void TPersistent::Assign(const TPersistent* Source) {
    if (Source != nullptr) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    const QString destName = Dest != nullptr ? Dest->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), destName));
}

TComponent::TComponent(QObject* AOwner) : QObject(AOwner) {}

TComponent::~TComponent() = default;

QString TComponent::ClassName() const {
    return TObject::ClassName();
}

QString TComponent::ComponentMessage(const QString& text) const {
    return ::ComponentMessage(Name(), text);
}

QString ComponentMessage(const QString& Name, const QString& text) {
    return QStringLiteral("Component \"%1\": %2").arg(Name, text);
}

// ---------------------------------------------------------------------------
// Progress and abort hooks

std::atomic<double> ProcStat{0.0};
FeedBackProcType MathFeedBackProc;
std::atomic<bool> AbortMathProc{false};

void AdvanceProcStat(double Steps) {
    const double now = ProcStat.fetch_add(Steps) + Steps;
    if (MathFeedBackProc)
        MathFeedBackProc(now);
}

// ---------------------------------------------------------------------------
// CSV delimiters

const QChar CSVDelimiters[csvTab + 1] = {QChar(0), QChar(';'), QChar(','), QChar(':'), QChar(9)};

TCSVDelimiters ResolveCSVDelimiter(QChar ch) {
    for (int d = csvSemicolon; d <= csvTab; ++d)
        if (CSVDelimiters[d] == ch)
            return static_cast<TCSVDelimiters>(d);
    return csvUnknown;
}

// ---------------------------------------------------------------------------
// Enumerator names

const QString xmlBkgFill[3] = {"bfSimple", "bfStretch", "bfTile"};
const QString xmlBoundingBox[3] = {"bbNone", "bbFrame", "bbFaces"};
const QString xmlColorScheme[2] = {"csBWG", "csSystem"};
const QString xmlFigType[5] = {"ftNoFigs", "ftNum", "ftTime", "ftDateTime", "ftUserText"};
const QString xmlScaleType[4] = {"sctXB", "sctXT", "sctYL", "sctYR"};
const QString xmlVerticalAlignment[3] = {"vaTop", "vaCenter", "vaBottom"};
const QString xmlYearLength[3] = {"ylNone", "ylYY", "ylYYYY"};
const QString xmlDateOrder[3] = {"doMMDDYY", "doDDMMYY", "doYYMMDD"};
const QString xmlDateForTime[4] = {"dtNone", "dtOnePerChart", "dtOnePerDay", "dtAllTicks"};
const QString xmlShadowStyle[2] = {"ssFlying", "ssBox"};
const QString xmlFrameStyle[6] = {"fsNone",   "fsSimple",   "fsLowered",
                                  "fsRaised", "fsEmbossed", "fsEngraved"};
const QString xmlTimeFormat[3] = {"tfHHMMSS", "tfHHhMM", "tfAMPM"};
const QString xmlDirection[4] = {"dirUpward", "dirDownward", "dirLeftward", "dirRightward"};
const QString xmlLanguage[5] = {"lgUnknown", "lgEnglish", "lgGerman", "lgFrench", "lgSpanish"};
const QString xmlMouseBoxState[4] = {"msNormal", "msFirstCorner", "msRectDraw", "msFinished"};
const QString xmlMouseActMode[19] = {
    "maNone",       "maPan",        "maPanHoriz",   "maPanVert",      "maPanGrid",
    "maRubberBand", "maZoom",       "maZoomWind",   "maZoomWindPos",  "maZoomDrag",
    "maDragCrossH", "maDragLabel",  "maRotate",     "maRotAndZoom",   "maRotXOnly",
    "maRotZOnly",   "maSelectRect", "maDrawMTrace", "maZoomPanColors"};
const QString xmlZoomState[2] = {"zsNormal", "zsDrawWin"};
const QString xmlCrossHMode[6] = {"chOff", "chHoriz", "chVert", "chBoth", "chCrossBox", "chBox"};
const QString xmlTxtLblMode[5] = {"tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};
const QString xmlTxtLblAttachMode[4] = {"tlamNone", "tlamXOnly", "tlamYOnly", "tlamBoth"};
const QString xmlAlignment[3] = {"taLeftJustify", "taRightJustify", "taCenter"};
const QString xmlFontStyle[4] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const QString xmlVarKind[7] = {"rnum", "dnum", "snum", "inum", "lnum", "bool", "strg"};

// ---------------------------------------------------------------------------
// Names per language. The source text is UTF-8.

const TNameRow<1, 12> MonthShort[LanguageCount] = {
    {{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}},
    {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
    {{"Jän", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}},
    {{"jan", "fév", "mar", "avr", "mai", "juin", "jul", "aoû", "sep", "oct", "nov", "déc"}},
    {{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}},
};

const TNameRow<1, 12> MonthLong[LanguageCount] = {
    {{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"}},
    {{"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    {{"Jänner", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"}},
    // The trailing blank of "février " is part of the table.
    {{"janvier", "février ", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
      "octobre", "novembre", "décembre"}},
    {{"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"}},
};

const TNameRow<1, 7> WeekDayShort[LanguageCount] = {
    {{"D01", "D02", "D03", "D04", "D05", "D06", "D07"}},
    {{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
    {{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
    {{"lun", "mar", "mer", "jeu", "ven", "sam", "dim"}},
    {{"lun", "mar", "mie", "jue", "vie", "sab", "dom"}},
};

const TNameRow<1, 7> WeekDayLong[LanguageCount] = {
    {{"D01", "D02", "D03", "D04", "D05", "D06", "D07"}},
    {{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
    {{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
    {{"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"}},
    {{"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"}},
};

const TNameRow<0, 12> NumWords[LanguageCount] = {
    {{"N00", "N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N11", "N12"}},
    {{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
      "eleven", "twelve"}},
    {{"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn",
      "elf", "zwölf"}},
    {{"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze",
      "douze"}},
    {{"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
      "once", "doce"}},
};

const QString LanguageID[LanguageCount][LanguageCount] = {
    {"???", "???", "???", "???", "???"},
    {"???", "English", "German", "French", "Spanish"},
    {"???", "englisch", "deutsch", "französisch", "spanisch"},
    {"???", "anglais", "allemand", "français", "espagnol"},
    {"???", "inglés", "alemán", "francés", "español"},
};

const QString ISO639_2Char[LanguageCount] = {"??", "en", "de", "fr", "es"};
const QString ISO639_3Char[LanguageCount] = {"???", "eng", "ger", "fre", "spa"};

const TNameRow<160, 255> HTMLLat1Entities = {{
    "&nbsp;",   "&iexcl;",  "&cent;",   "&pound;",  "&curren;", "&yen;",    "&brvbar;", "&sect;",
    "&uml;",    "&copy;",   "&ordf;",   "&laquo;",  "&not;",    "&shy;",    "&reg;",    "&macr;",
    "&deg;",    "&plusmn;", "&sup2;",   "&sup3;",   "&acute;",  "&micro;",  "&para;",   "&middot;",
    "&cedil;",  "&sup1;",   "&ordm;",   "&raquo;",  "&frac14;", "&frac12;", "&frac34;", "&iquest;",
    "&Agrave;", "&Aacute;", "&Acirc;",  "&Atilde;", "&Auml;",   "&Aring;",  "&AElig;",  "&Ccedil;",
    "&Egrave;", "&Eacute;", "&Ecirc;",  "&Euml;",   "&Igrave;", "&Iacute;", "&Icirc;",  "&Iuml;",
    "&ETH;",    "&Ntilde;", "&Ograve;", "&Oacute;", "&Ocirc;",  "&Otilde;", "&Ouml;",   "&times;",
    "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;",  "&Uuml;",   "&Yacute;", "&THORN;",  "&szlig;",
    "&agrave;", "&aacute;", "&acirc;",  "&atilde;", "&auml;",   "&aring;",  "&aelig;",  "&ccedil;",
    "&egrave;", "&eacute;", "&ecirc;",  "&euml;",   "&igrave;", "&iacute;", "&icirc;",  "&iuml;",
    "&eth;",    "&ntilde;", "&ograve;", "&oacute;", "&ocirc;",  "&otilde;", "&ouml;",   "&divide;",
    "&oslash;", "&ugrave;", "&uacute;", "&ucirc;",  "&uuml;",   "&yacute;", "&thorn;",  "&yuml;",
}};
