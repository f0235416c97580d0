-- Schemas and key sequences.
--
-- korvan_db1..korvan_db4 are this program's schemas; tavm02 (goods issued by the
-- weaving-preparation system), tavm99 and seltra (general-ledger accounts) belong to other systems
-- and hold stand-ins here with the columns this program reads.
CREATE SCHEMA korvan_db1;
CREATE SCHEMA korvan_db2;
CREATE SCHEMA korvan_db3;
CREATE SCHEMA korvan_db4;
CREATE SCHEMA tavm02;
CREATE SCHEMA tavm99;
CREATE SCHEMA seltra;

-- Keys of headers and lines, rights rows and the like.
--
-- Lines of bukti_detail4 take their key from no_register, except those of the dyeing-order
-- window, which take it from ibukti_detail4. Two sequences that both start at 1 would hand out
-- the same key twice, so they draw from disjoint ranges: no_register stops below 9e14 (it fails
-- loudly there rather than run into the other range), ibukti_detail4 starts at 9e14. Both stay
-- below 2^53, so a key survives a round trip through a double on the client.
CREATE SEQUENCE korvan_db3.no_register AS bigint MINVALUE 1 MAXVALUE 899999999999999 START 1;
CREATE SEQUENCE korvan_db3.ibukti_detail4 AS bigint
  MINVALUE 900000000000000 MAXVALUE 9007199254740991 START 900000000000000;

-- Jet-dyeing headers and lines (bukti2, bukti_detail2): a table pair of their own.
CREATE SEQUENCE korvan_db3.no_register4 AS bigint START 1;
-- Toll-processing headers (bukti_mkl); their lines take no_register.
CREATE SEQUENCE korvan_db3.ibukti_mkl AS bigint START 1;
-- Unpost request tickets.
CREATE SEQUENCE korvan_db4.no_tkt_unpost AS bigint START 1;
