"""Drawing kit for the setup program's screen pictures and icon."""
