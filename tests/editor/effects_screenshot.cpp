// Takes pictures of the effect panel, the sound window and the animation editor so that their
// layout can be checked by eye (not a test):
//   xvfb-run -a -s "-screen 0 1280x1024x24" tests/effects_screenshot <prefix>
// writes <prefix>-panel-*.png (the editor window with the panel on one entry each) and
// <prefix>-animation-*.png (the animation editor's three views).

#include "effects_session.h"

#include "editor/panels/animation_editor.h"
#include "editor/panels/sound_select_form.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

bool save(QWidget* widget, const QString& file) {
    settle();
    return widget->grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <prefix>\n", argv[0]);
        return 2;
    }
    const QString prefix = argv[1];
    editor_test::qtApp();
    editor_test::EffectsSession s;
    editor::Form1* f = s.f;
    s.frame->setGeometry(s.frame->screen()->availableGeometry());

    // A sheet of 4 x 2 frames, each with a number of stripes, for the animation editor.
    const std::filesystem::path sheet = s.folder / "sheet.png";
    QImage picture(256, 96, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            for (int k = 0; k <= row * 4 + column; ++k)
                for (int y = row * 48 + 6; y < row * 48 + 42; ++y)
                    for (int x = 0; x < 4; ++x)
                        picture.setPixel(column * 64 + 6 + k * 7 + x, y, qRgb(200, 30, 30));
    picture.save(QString::fromStdString(sheet.string()));
    f->sprites.at(1).image = sheet.string();
    f->sprites.at(1).imageWidth = 256;
    f->sprites.at(1).imageHeight = 96;

    // The canvas size of the point-editing mode, where the panel is opened.
    f->setFixedSize(1024, 768);
    f->parentWidget()->adjustSize();
    s.openPanelOn(3);
    const char* entries[] = {"Animation", "Delay", "Scale Image", "Start Animation", "Change Color", "Set Color"};
    for (const char* entry : entries) {
        s.choose(entry);
        QString name = QString(entry).replace(' ', '-').toLower();
        if (!save(s.frame.get(), prefix + "-panel-" + name + ".png")) return 1;
        // The panel alone, larger, for a closer look at the placement.
        const QPixmap panel = f->effectFrame->grab();
        panel.scaled(panel.size() * 3 / 2).save(prefix + "-panel-" + name + "-closeup.png");
    }

    f->Command12_Click();
    // The sound window of point 3, over the frame window.
    s.select(3);
    f->selectSound_Click();
    auto* sound = s.frame->findChild<editor::SoundSelectForm*>();
    if (!sound) return 1;
    save(sound, prefix + "-sound.png");
    sound->close();
    settle();

    s.openPanelOn(4);
    QTest::mouseClick(f->launchAniEditor, Qt::LeftButton);
    auto* window = s.frame->findChild<editor::Form3*>();
    if (!window) return 1;
    window->Timer2_Timer();
    save(s.frame.get(), prefix + "-animation-frame-window.png");
    save(window, prefix + "-animation-settings.png");
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    save(window, prefix + "-animation-frame-editor.png");
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    for (int tick = 0; tick < 4; ++tick) {
        window->previewTimer_Timer();
        save(window, prefix + QString("-animation-preview-%1.png").arg(tick));
    }
    return 0;
}
