/* Waits for a top-level window of the given title to be mapped on the X display and prints the
 * moment, as seconds since the epoch, the instant the server reports it. It says "ready" once it
 * listens, so a program started after that cannot be missed. Event-driven: unlike polling with
 * xdotool, it takes no processor time from the program being measured.
 *
 *   map_watch TITLE     exits 1 when no such window is mapped within 30 seconds */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The window's title as UTF-8, from _NET_WM_NAME or else WM_NAME; the caller frees it. */
static char* Title(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* value = NULL;
    const Atom names[] = {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME};
    for (int i = 0; i < 2; ++i) {
        if (XGetWindowProperty(display, window, names[i], 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &left, &value) == Success &&
            value != NULL && format == 8)
            return (char*)value;
        if (value != NULL)
            XFree(value);
        value = NULL;
    }
    return NULL;
}

/* A window may be gone by the time its title is asked for; that is no reason to stop watching. */
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: map_watch TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "map_watch: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    alarm(30);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        char* title = Title(display, event.xmap.window);
        const int found = title != NULL && strcmp(title, argv[1]) == 0;
        if (title != NULL)
            XFree(title);
        if (found) {
            printf("%ld.%09ld\n", (long)now.tv_sec, now.tv_nsec);
            return 0;
        }
    }
}
