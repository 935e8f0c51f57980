// The platform services the program uses besides sound. Each is a small interface: the
// program uses the Qt implementations (QtServices.h), tests use fakes that record what
// was asked.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace numerillo {

class ScreenService {
public:
    virtual ~ScreenService() = default;
    // The primary screen in logical pixels.
    virtual QSize sizePx() const = 0;
    // How many of the screen's own pixels make one logical pixel: the system's display
    // scale (1 at 100 %, 1.5 at 150 %).
    virtual double scala() const { return 1.0; }
    // The part of the screen windows may cover (less the taskbar and panels), in
    // logical pixels.
    virtual QRect disponibilePx() const { return {QPoint(0, 0), sizePx()}; }
    virtual float twipsPerPixelX() const { return 15.0F; }
    virtual float twipsPerPixelY() const { return 15.0F; }
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // A modal warning with Yes and No, No the default. True for Yes.
    virtual bool askYesNoWarning(const QString &title, const QString &text) = 0;
};

class CommandService {
public:
    virtual ~CommandService() = default;
    // Starts a program with its arguments, without a shell and without waiting.
    virtual void startDetached(const QString &program, const QStringList &arguments) = 0;
    // The full path of a program on the search path, or empty.
    virtual QString findExecutable(const QString &name) const = 0;
};

class MailService {
public:
    virtual ~MailService() = default;
    // Hands a mailto link to the system's mail program; the outcome is not examined.
    virtual void openMailLink(const QString &link) = 0;
};

class GuideService {
public:
    virtual ~GuideService() = default;
    // Opens one of the program's guides ("genitori", "insegnanti") in the system's
    // browser. False when the guide is not where the program keeps it, or nothing
    // could show it.
    virtual bool openGuide(const QString &guide) = 0;
};

} // namespace numerillo
