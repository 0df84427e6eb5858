// The print command: the picture on the screen, dot for dot, to the printer
// device through the driver of the current printer kind, with the mark of
// what was sent, "Cancel print?" and "Printer Error".
#pragma once

namespace commands {

// Opens the printer device if it is not open yet; it then stays open for the
// run. False when it cannot be opened (a print job then reports it).
bool open_printer();

// Before "Redraw and Print" draws: with the PDF file as the printer, the
// picture is drawn into the picture device from now on (on paper, 640 x 480
// points); the other printers take the screen.
void begin_print_picture();

// Sends the screen to the printer of the current printer kind; for the PDF
// file, writes the picture drawn since begin_print_picture to the PDF
// printer's file and tells its name in a box.
void print_screen();

// The screen as PCL raster rows, one per screen column from the rightmost;
// a key or click between columns asks "Cancel print?".
void print_laser();

// The screen as ESC/P bit-image lines, one per band of eight columns from
// the right; columns left of the last whole band are not printed.
void print_dot_matrix();

// "Cancel print?" / "(y/n)" after the pointer button is up; true for y or Y.
bool confirm_cancel_print();

}  // namespace commands
