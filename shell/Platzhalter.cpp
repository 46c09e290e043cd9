// The application shell's library; its windows and commands live beside this file.
