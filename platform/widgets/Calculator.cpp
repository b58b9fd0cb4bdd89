/*
 * Runs a pocket calculator as a small state machine and puts a dialog around it. Buttons and
 * keyboard both end in Press, which feeds one key to the engine and shows its new text. The engine
 * keeps the shown number as text, the left operand and the waiting operator; Ask runs the dialog
 * and hands back the final value.
 */
#include "Calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace mirt::widgets {

// ---- The arithmetic ----------------------------------------------------------------------------

double CalcEngine::Value() const { return mError ? 0 : mText.toDouble(); }

// Combines the left operand with the shown number. With no operator waiting it only rewrites the
// number in its normal form, so "5." becomes "5".
void CalcEngine::Apply()
{
    const double shown = mText.toDouble();
    double r = shown;
    if (mOp == '+')
        r = mPending + shown;
    else if (mOp == '-')
        r = mPending - shown;
    else if (mOp == '*')
        r = mPending * shown;
    else if (mOp == '/') {
        if (shown == 0) {
            mError = true;
            return;
        }
        r = mPending / shown;
    }
    // Catches overflow, which would otherwise be shown as infinity.
    if (!std::isfinite(r)) {
        mError = true;
        return;
    }
    // Fifteen significant digits: 0.1 + 0.2 shows 0.3.
    mText = QString::number(r, 'g', 15);
    // Floating point has a minus zero, for example from 0 * -5.
    if (mText == QStringLiteral("-0"))
        mText = QStringLiteral("0");
}

void CalcEngine::Key(QChar k)
{
    if (k == 'C') {
        *this = CalcEngine();
        return;
    }
    // After an error every key but C is ignored.
    if (mError)
        return;
    if (k.isDigit()) {
        // A lone zero is replaced, so 0 then 5 gives "5" and not "05".
        if (mFresh || mText == QStringLiteral("0"))
            mText.clear();
        mFresh = false;
        if (mText.size() < 20)
            mText += k;
    } else if (k == '.' || k == ',') {
        if (mFresh) {
            mText = QStringLiteral("0");
            mFresh = false;
        }
        if (!mText.contains('.'))
            mText += '.';
    } else if (k == '\b') {
        // Only a number being typed can be shortened. A result stays whole, which also protects
        // the exponent in a text like "1e+20".
        if (!mFresh) {
            mText.chop(1);
            if (mText.isEmpty() || mText == QStringLiteral("-"))
                mText = QStringLiteral("0");
        }
    } else if (k == 'S') {
        if (mText.startsWith('-'))
            mText.remove(0, 1);
        else if (mText != QStringLiteral("0"))
            mText.prepend('-');
    } else if (k == '+' || k == '-' || k == '*' || k == '/') {
        // 2 + 3 * 4 = gives 20: the * first works out 5, which becomes the left operand. A second
        // operator typed straight after another only replaces it.
        if (!mFresh || mOp.isNull())
            Apply();
        mPending = mText.toDouble();
        mOp = k;
        mFresh = true;
    } else if (k == '=') {
        // Straight after an operator the shown number serves as both operands, so 5 + = gives 10.
        // A repeated = changes nothing, because the operator is cleared.
        Apply();
        mOp = QChar();
        mFresh = true;
    }
}

// ---- The dialog --------------------------------------------------------------------------------

TCalculator::TCalculator(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Калкулатор"));
    Display = new QLineEdit(this);
    Display->setReadOnly(true);
    Display->setAlignment(Qt::AlignRight);
    Display->setFocusPolicy(Qt::NoFocus);
    Display->setText(engine.Display());
    auto *grid = new QGridLayout(this);
    grid->addWidget(Display, 0, 0, 1, 4);
    struct Btn
    {
        const char *text;
        char key;
        int row, col, span = 1;
    };
    static const Btn buttons[] = {
        {"C", 'C', 1, 0}, {"←", '\b', 1, 1}, {"±", 'S', 1, 2}, {"/", '/', 1, 3},
        {"7", '7', 2, 0}, {"8", '8', 2, 1},  {"9", '9', 2, 2}, {"*", '*', 2, 3},
        {"4", '4', 3, 0}, {"5", '5', 3, 1},  {"6", '6', 3, 2}, {"-", '-', 3, 3},
        {"1", '1', 4, 0}, {"2", '2', 4, 1},  {"3", '3', 4, 2}, {"+", '+', 4, 3},
        {"0", '0', 5, 0}, {".", '.', 5, 1},  {"=", '=', 5, 2, 2},
    };
    for (const Btn &b : buttons) {
        auto *p = new QPushButton(QString::fromUtf8(b.text), this);
        // Together with the missing focus this leaves Enter and the typed keys to keyPressEvent
        // instead of a button.
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::NoFocus);
        const QChar k = QChar::fromLatin1(b.key);
        connect(p, &QPushButton::clicked, this, [this, k] { Press(k); });
        grid->addWidget(p, b.row, b.col, 1, b.span);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Отказ"), this);
    for (QPushButton *p : {ok, cancel}) {
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::NoFocus);
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        // Finishes a waiting operation before closing, so 2 + 3 and OK returns 5.
        Press('=');
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(ok, 6, 0, 1, 2);
    grid->addWidget(cancel, 6, 2, 1, 2);
}

void TCalculator::Press(QChar k)
{
    engine.Key(k);
    Display->setText(engine.Display());
}

void TCalculator::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Press('=');
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Backspace:
        Press('\b');
        return;
    case Qt::Key_Delete:
        Press('C');
        return;
    default:
        break;
    }
    // The typed character is used rather than the key code, so the keypad and other layouts work.
    // The letters C and S are left out, as they are commands only for the buttons.
    const QString t = e->text();
    if (t.size() == 1 && QStringLiteral("0123456789.,+-*/=").contains(t[0])) {
        Press(t[0]);
        return;
    }
    QDialog::keyPressEvent(e);
}

std::optional<double> TCalculator::Ask(QWidget *parent)
{
    TCalculator c(parent);
    // Value() is 0 after an error, so the error must be tested here to keep it from passing as a
    // result.
    if (c.exec() != QDialog::Accepted || c.engine.Error())
        return std::nullopt;
    return c.engine.Value();
}

} // namespace mirt::widgets
