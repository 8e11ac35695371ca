namespace brelvix::cli { int cli_main(int, char**) { return 0; } }
