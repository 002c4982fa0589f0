-- The messages of the voucher windows around the voucher entry that the
-- code asks for by number: the cashier's voucher selection.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2193, '选择凭证时出错：%s', 'LANG_MSG_MESSAGE2193');
