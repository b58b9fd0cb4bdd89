// Rules of the analytic nomenclatures that need no database: which nomenclatures the editor
// may touch, how codes read as numbers, the alignment and order keys the re-derivation gives,
// the filters of both lists and the checks of an item before it is written.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mirt::nom {

// Operations, contractors, currencies and the six stock kinds: kept by their registers.
bool IsRegisterNom(int nomCode);
// Built into the system: never deleted.
bool IsBuiltInNom(int nomCode);
// Levels of these hold free text: always right-aligned, items left alone.
bool IsFreeTextNom(int nomCode);
// The stock kind 1..6 of nomenclatures 10..15, 0 for any other.
int StockKindOf(int nomCode);

// Every value other than "L" counts as right-aligned (an empty one too).
inline bool IsRightAligned(const QString &align) { return align != QLatin1String("L"); }
// The grid's word for an alignment and the stored value for a typed word.
QString AlignWord(const QString &align);
QString AlignFromWord(const QString &word);

// A code as a whole 64-bit number: an optional sign and digits only, nothing else.
std::optional<int64_t> CodeNumber(const QString &code);
// The order key written on an item save: the code as a 64-bit number, 0 when it is none.
int64_t CodeIndex(const QString &code);

// Alignment and maximum length of one nomenclature.
struct OrderState
{
    QString align;
    int maxLen = 0;
    bool operator==(const OrderState &) const = default;
};

// What the re-derivation makes of a nomenclature from the codes of its items.
OrderState DecideOrder(int nomCode, const OrderState &current, const QStringList &itemCodes);
// NOM_INDEX of an item under an alignment: 0 for "L", else the code as a number (for the
// stock nomenclatures the kind digit followed by the code); 0 when that is no 64-bit number.
int64_t NomIndex(int nomCode, const QString &align, const QString &code);
// KONT_INDEX, VAL_INDEX or MAT_INDEX of a register row (MAT_KEY already holds the kind).
int64_t RegisterIndex(const QString &align, const QString &code);

// Match rule of the list filters: "S" begins with, anything else contains.
enum class FilterMode { BeginsWith, Contains };
FilterMode FilterModeOf(const QString &mode);
// A row passes when its sort field, upper-cased, begins with / contains the text upper-cased.
bool FilterPasses(const QString &value, const QString &text, FilterMode mode);

// The code a new item of a right-aligned nomenclature proposes: "1" when the largest index
// is missing or below 1, else the largest plus 1.
QString ProposedItemCode(std::optional<int64_t> maxIndex);

// A typed item code: every blank removed.
QString CleanItemCode(const QString &text);
// An entered code of a right-aligned nomenclature must read as a number other than 0.
bool ItemCodeOk(const QString &align, const QString &code);

// The checks of an item before it is written, in their order.
enum class ItemCheck { Ok, EmptyCode, EmptyName, ZeroCode, RegisterNom };
ItemCheck CheckItem(int nomCode, const QString &code, const QString &name);
QString ItemCheckMessage(ItemCheck check);

// The message texts of the editor.
namespace msg {
QString BadNumericCode();
QString NoNewRegisterItems();
QString NoItemDeleteRegister();
QString NoDeleteAllRegister();
QString BuiltInNomDelete();
QString ZeroNomCode();
QString ItemUsed(const QString &code, const QString &name, int nomCode);
QString NomUsed(int nomCode, const QString &name);
QString ConfirmDeleteNom(int nomCode, const QString &name);
QString ConfirmDeleteAll(int nomCode, const QString &name);
QString NotFound();
QString BadNomSearchCode();
QString NomWriteError(const QString &error, int nomCode, const QString &name);
QString ItemWriteError(const QString &error, const QString &code, const QString &name,
                       int nomCode, const QString &nomName);
QString ItemDeleteError(const QString &error, const QString &code, const QString &name,
                        int nomCode, const QString &nomName);
QString EditError(const QString &error);
QString RecalcCaption();
QString DeleteCaption();
QString DeletingNom(const QString &name);
QString DeletingAll(const QString &name);
} // namespace msg

} // namespace mirt::nom
