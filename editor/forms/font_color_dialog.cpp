#include "editor/forms/font_color_dialog.h"

#include "editor/forms/color_number.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

FontColorDialog::FontColorDialog(QWidget* owner, const FontChoice& initial) : QDialog(owner) {
    setWindowTitle("Font");
    auto* layout = new QVBoxLayout(this);

    // Qt's own font dialog, shown as a part of this one.
    fonts_ = new QFontDialog(this);
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont font(initial.name);
    if (initial.size > 0) font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikethrough);
    // A name such as "Times New Roman" may be served by a stand-in face ("Liberation Serif"):
    // the list shows the stand-in, and the name stays as it was unless another face is chosen.
    initialName_ = initial.name;
    shownFamily_ = QFontInfo(font).family();
    font.setFamily(shownFamily_);
    fonts_->setCurrentFont(font);
    initialSize_ = initial.size;
    shownSize_ = fonts_->currentFont().pointSize();
    layout->addWidget(fonts_);
    // The embedded chooser is a dialog of its own: its Esc (or Enter) would close only itself
    // and leave this window without a font list. It answers for the whole dialog instead.
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    connect(fonts_, &QDialog::accepted, this, &QDialog::accept);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel("Color:", this));
    colorButton_ = new QPushButton(this);
    colorButton_->setFixedSize(60, 22);
    colorButton_->setToolTip("Choose the colour of the text");
    // Enter confirms the dialog even after the colour was chosen.
    colorButton_->setAutoDefault(false);
    colorRow->addWidget(colorButton_);
    colorRow->addStretch();
    layout->addLayout(colorRow);
    setColor(initial.color);
    connect(colorButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(qColorOf(color_), this, "Color");
        if (chosen.isValid()) setColor(colorNumberOf(chosen));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FontColorDialog::setColor(long color) {
    color_ = color;
    colorButton_->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(qColorOf(color).name()));
}

FontChoice FontColorDialog::choice() const {
    const QFont font = fonts_->currentFont();
    FontChoice answer;
    answer.name = font.family() == shownFamily_ ? initialName_ : font.family();
    answer.size = font.pointSize() == shownSize_ && initialSize_ > 0 ? initialSize_ : font.pointSizeF();
    answer.color = color_;
    answer.bold = font.bold();
    answer.italic = font.italic();
    answer.underline = font.underline();
    answer.strikethrough = font.strikeOut();
    return answer;
}

}  // namespace forms
