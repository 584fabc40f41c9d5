# Prints the records of a dBASE III file as python3-dbfread reads it, in
# code page 866: one line a record, NAME=value pairs separated by tabs.
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], encoding="cp866", char_decode_errors="strict")
for record in table:
    print("\t".join("%s=%s" % (name, value) for name, value in record.items()))
