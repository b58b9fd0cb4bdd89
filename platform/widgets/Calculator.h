// The calculator "Калкулатор" that forms open to work out a value for the current cell: a
// pocket calculator (the operators apply in the order typed), driven by its buttons or the
// keyboard; Enter closes it with the result, Esc without one.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace mirt::widgets {

// The arithmetic of the calculator, without a screen.
class CalcEngine
{
public:
    // '0'..'9', '.' or ',' (the decimal point), '+', '-', '*', '/', '=', 'C' (clear), '\b'
    // (last digit off), 'S' (sign).
    void Key(QChar k);
    QString Display() const { return mError ? QStringLiteral("Грешка") : mText; }
    double Value() const;
    bool Error() const { return mError; }

private:
    void Apply();
    QString mText = QStringLiteral("0");
    double mPending = 0;
    QChar mOp;
    bool mFresh = true;  // the next digit starts a new number
    bool mError = false;
};

class TCalculator : public QDialog
{
public:
    explicit TCalculator(QWidget *parent = nullptr);
    CalcEngine engine;
    QLineEdit *Display;

    // Shows the calculator modally: the result when it was closed with Enter or "OK".
    static std::optional<double> Ask(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Press(QChar k);
};

} // namespace mirt::widgets
