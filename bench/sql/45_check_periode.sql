-- The server's per-period sums (of the ledger, and of the preparation system's issues and the
-- hand-over's soft-cone terms where the schema keeps them) equal their sources summed afresh, by
-- the server's own check. Fails loudly otherwise.
DO $$
DECLARE
  v_beda bigint;
BEGIN
  IF to_regclass('korvan_db3.gd_stok_periode') IS NOT NULL THEN
    v_beda := korvan_db3.gd_stok_periode_susun(true);
    IF v_beda > 0 THEN
      RAISE EXCEPTION 'the per-period sums differ from the ledger in % rows', v_beda;
    END IF;
  END IF;
  IF to_regclass('korvan_db3.bon_periode') IS NOT NULL THEN
    v_beda := korvan_db3.bon_periode_susun(true);
    IF v_beda > 0 THEN
      RAISE EXCEPTION 'the per-period sums of the issues differ from the issues in % rows', v_beda;
    END IF;
  END IF;
  IF to_regclass('korvan_db3.stok_serah_periode') IS NOT NULL THEN
    v_beda := korvan_db3.stok_serah_periode_susun(true);
    IF v_beda > 0 THEN
      RAISE EXCEPTION 'the hand-over''s term sums differ from the ledger in % rows', v_beda;
    END IF;
  END IF;
END
$$;
