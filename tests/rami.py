#!/usr/bin/env python3
"""Holds gcovr's branch counts to tests/rami-non-presi.txt.

Usage: rami.py COVERAGE.json LIST SOURCE_DIR

Every branch that gcov counts zero times must be listed, and every listed
branch must exist and be counted zero times. Prints what differs and exits 1.
"""
import json
import sys


def leggi_elenco(nome):
    """The listed branches, as a set of (file, source line, branch number)."""
    elenco = set()
    record = []
    with open(nome, encoding="utf-8") as testo:
        for riga in list(testo) + [""]:
            riga = riga.rstrip("\n")
            if riga.startswith("#"):
                continue
            if riga.strip():
                record.append(riga)
                continue
            if record:
                file, parola, numero = record[0].split()
                if parola != "branch" or len(record) < 3:
                    sys.exit(f"{nome}: a record is FILE branch N, the line, the reason: {record}")
                elenco.add((file, record[1].strip(), int(numero)))
                record = []
    return elenco


def non_presi(nome, sorgenti):
    """The branches counted zero times, as (file, source line, branch number)."""
    with open(nome, encoding="utf-8") as testo:
        copertura = json.load(testo)
    trovati = set()
    for file in copertura["files"]:
        with open(f"{sorgenti}/{file['file']}", encoding="utf-8") as testo:
            righe = testo.read().split("\n")
        for riga in file["lines"]:
            for numero, ramo in enumerate(riga.get("branches", [])):
                if ramo["count"] == 0:
                    trovati.add((file["file"], righe[riga["line_number"] - 1].strip(), numero))
    return trovati


def main():
    copertura, elenco, sorgenti = sys.argv[1:4]
    attesi = leggi_elenco(elenco)
    trovati = non_presi(copertura, sorgenti)
    for file, riga, numero in sorted(trovati - attesi):
        print(f"not taken and not in {elenco}: {file} branch {numero}\n    {riga}")
    for file, riga, numero in sorted(attesi - trovati):
        print(f"in {elenco} but taken, or no such branch: {file} branch {numero}\n    {riga}")
    if trovati != attesi:
        sys.exit(1)
    print(f"every branch not taken is one of the {len(attesi)} in {elenco}")


main()
