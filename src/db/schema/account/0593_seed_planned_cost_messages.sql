-- The refusal of the planned-cost difference of the opening stock.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2244, '该商品没有期初库存，请先录入期初库存数量和成本，再处理差异金额。', 'LANG_MSG_MESSAGE2244');
