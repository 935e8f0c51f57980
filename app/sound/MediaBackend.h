// Picks the Qt Multimedia backend before anything multimedia is created.
#pragma once

namespace numerillo {

// Qt 6.4's GStreamer backend and QSoundEffect clip the ends of short sounds; the
// FFmpeg backend plays them whole. Sets QT_MEDIA_BACKEND=ffmpeg unless the
// environment already chose one. Call before the QApplication is created.
void chooseMediaBackend();

} // namespace numerillo
