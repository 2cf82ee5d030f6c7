/* Resource identifiers of the setup program, shared by setup.rc and the screens' code. */
#pragma once

/* The program icon. */
#define IDI_SETUP 1

/* The screen pictures, GIF files stored as RCDATA. */
#define IDR_WELCOME 101
#define IDR_DESTINATION 102
#define IDR_FINISHED 103
#define IDR_CHOOSER 104
#define IDR_QUIT 105

/* The application manifest (RT_MANIFEST, type 24): id 1 is the one the loader reads for a
   program file. */
#define IDR_MANIFEST 1
