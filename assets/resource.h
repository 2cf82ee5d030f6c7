/* Resource identifiers of the setup program, shared by setup.rc and the screens' code. */
#pragma once

/* The program icon. */
#define IDI_SETUP 1

/* The screen pictures, GIF files stored as RCDATA, drawn at 100%, 125%, 150% and 200%: the
   identifiers of each scale are those at 100% plus a block of IDR_SCALE_BLOCK a scale. The quit
   confirmation has a second picture, without what quitting costs, for the finished screen. */
#define IDR_SCALE_BLOCK 100
#define IDR_WELCOME 101
#define IDR_DESTINATION 102
#define IDR_FINISHED 103
#define IDR_CHOOSER 104
#define IDR_QUIT 105
#define IDR_QUIT_FINISHED 106
#define IDR_WELCOME_125 201
#define IDR_DESTINATION_125 202
#define IDR_FINISHED_125 203
#define IDR_CHOOSER_125 204
#define IDR_QUIT_125 205
#define IDR_QUIT_FINISHED_125 206
#define IDR_WELCOME_150 301
#define IDR_DESTINATION_150 302
#define IDR_FINISHED_150 303
#define IDR_CHOOSER_150 304
#define IDR_QUIT_150 305
#define IDR_QUIT_FINISHED_150 306
#define IDR_WELCOME_200 401
#define IDR_DESTINATION_200 402
#define IDR_FINISHED_200 403
#define IDR_CHOOSER_200 404
#define IDR_QUIT_200 405
#define IDR_QUIT_FINISHED_200 406

/* The application manifest (RT_MANIFEST, type 24): id 1 is the one the loader reads for a
   program file. */
#define IDR_MANIFEST 1
